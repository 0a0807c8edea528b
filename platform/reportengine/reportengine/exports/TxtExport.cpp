/*
 * Writes table lines as delimited text in a chosen encoding, one output line per row, into a spool
 * that finish() copies to the output. The separator, line end, whether header lines appear and the
 * encoding come from the source's settings, defaulting to tab, CRLF, yes and UTF-8. An encoding
 * QStringEncoder cannot open turns every line() into a no-op and makes finish() return false.
 */
#include <QStringEncoder>

#include "reportengine/exports/Exporters.h"
#include "reportengine/pages/Spool.h"

namespace tb {

namespace {
QString quoted(const QString &text, const QString &separator)
{
    // Quoting is needed when the text holds the separator, a double quote or a line break. Inner
    // quotes are doubled, so a"b becomes "a""b".
    const bool needs = (!separator.isEmpty() && text.contains(separator)) || text.contains(u'"') ||
                       text.contains(u'\n') || text.contains(u'\r');
    if (!needs)
        return text;
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

// One line in the encoding; a character it cannot hold becomes "?" and is counted.
QByteArray encodeLine(const QByteArray &encoding, QStringView line, qsizetype &replaced)
{
    // First tries the whole line in one pass, which is enough when every character fits.
    QStringEncoder whole(encoding.constData());
    QByteArray bytes = whole.encode(line);
    if (!whole.hasError())
        return bytes;
    bytes.clear();
    // Otherwise encodes one character at a time, a surrogate pair counting as one, so that only
    // the characters the encoding lacks turn into "?".
    for (qsizetype i = 0; i < line.size();) {
        const qsizetype n =
            line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate() ? 2 : 1;
        QStringEncoder one(encoding.constData());
        const QByteArray b = one.encode(line.mid(i, n));
        if (one.hasError()) {
            bytes += '?';
            ++replaced;
        } else {
            bytes += b;
        }
        i += n;
    }
    return bytes;
}
class TxtExport : public LineExport {
public:
    // valid_ is computed from encoding_ in the initializer list. This works only because encoding_
    // is declared before valid_.
    explicit TxtExport(const ExportSource &head)
        : separator_(head.text("separator", QStringLiteral("\t"))),
          lineEnd_(head.text("lineEnd", QStringLiteral("\r\n"))), header_(head.flag("header", true)),
          encoding_(head.text("encoding", QStringLiteral("UTF-8")).toLatin1()),
          valid_(QStringEncoder(encoding_.constData()).isValid())
    {
    }

    void line(const TableLineRecord &line) override
    {
        if (!valid_ || (line.kind == TableLineRecord::Kind::Header && !header_))
            return;
        QStringList cells;
        for (const auto &cell : line.cells)
            cells.append(quoted(cell.text, separator_));
        // The line end is added before encoding, so it is written in the target encoding too.
        spool_.write(encodeLine(encoding_, QString(cells.join(separator_) + lineEnd_), replaced_));
    }

    bool finish(QIODevice &out, const QString &) override
    {
        if (!valid_)
            return false;
        // replaced_ counts the substitutions over all lines, so there is one warning per export.
        if (replaced_ > 0)
            qCWarning(lcExport) << "TXT:" << replaced_ << "characters not in" << encoding_
                                << "written as '?'";
        return spool_.copyTo(out);
    }

private:
    const QString separator_, lineEnd_;
    const bool header_;
    const QByteArray encoding_;
    const bool valid_;
    qsizetype replaced_ = 0;
    Spool spool_;
};

} // namespace

std::unique_ptr<LineExport> makeTxtExport(const ExportSource &head)
{
    return std::make_unique<TxtExport>(head);
}

QByteArray exportTxt(const ExportSource &source, bool *ok)
{
    TxtExport writer(source);
    return exportThrough(writer, source, ok);
}

} // namespace tb
