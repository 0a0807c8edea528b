/*
 * Builds an RTF document for a report table in a spool before any output device is involved. The
 * constructor writes the head: font table, paper size and margins taken from the first page, and,
 * unless "pageObjects" is false, the page texts and PNG pictures. Each line() then appends one
 * table row of bordered cells. finish() adds the closing brace and copies the spool to the output,
 * so it has to follow the last line().
 */
#include <cmath>

#include "base/RtfEscape.h"
#include "reportengine/exports/Exporters.h"
#include "reportengine/pages/Spool.h"

namespace tb {

namespace {

constexpr int kMarginTwips = 850; // 15 mm

// Converts points to twips at twenty per point, rounded to the nearest integer: 595.3 pt gives
// 11906.
int twips(double pt)
{
    return int(std::lround(pt * 20));
}

// The export keeps every character outside ASCII as \uN?.
QString escaped(const QString &text)
{
    return base::rtf::escaped(text, base::rtf::NonAscii::Unicode);
}

// Align code 2 gives right, 1 gives centred, and any other value gives left.
const char *alignWord(int align)
{
    return align == 2 ? "\\qr" : align == 1 ? "\\qc" : "\\ql";
}

// The head (paper, page texts, pictures) goes to the spool when the writer is made, every line as it
// comes.
class RtfExport : public LineExport {
public:
    explicit RtfExport(const ExportSource &source)
    {
        // Fallback page size in points, used only when the model has no pages.
        double pageWidth = 595.3, pageHeight = 841.9;
        if (!source.model.pages.empty()) {
            pageWidth = source.model.pages.front().sizePt.width();
            pageHeight = source.model.pages.front().sizePt.height();
        }
        QString out;
        out += QStringLiteral(
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fswiss Liberation Sans;}}\n");
        // The same margin goes on all four sides; a page wider than it is tall also gets the
        // landscape flag.
        out += QStringLiteral("\\paperw%1\\paperh%2\\margl%3\\margr%3\\margt%3\\margb%3%4\n")
                   .arg(twips(pageWidth))
                   .arg(twips(pageHeight))
                   .arg(kMarginTwips)
                   .arg(pageWidth > pageHeight ? QStringLiteral("\\landscape") : QString());
        out += QStringLiteral("\\pard\\plain\\f0\\fs18\n");
        if (source.flag("pageObjects", true)) {
            for (const QString &text : source.pageTexts(QStringLiteral("\t")))
                out += QStringLiteral("{\\pard\\plain\\f0\\fs20 %1\\par}\n").arg(escaped(text));
            // The PNG bytes go in as hex digits, with the picture's width and height converted to
            // twips.
            for (const auto &picture : source.pictures())
                out += QStringLiteral("{\\pard\\plain{\\pict\\pngblip\\picwgoal%1\\pichgoal%2 %3}\\par}\n")
                           .arg(twips(picture.widthPt))
                           .arg(twips(picture.heightPt))
                           .arg(QString::fromLatin1(picture.png.toHex()));
        }
        // The escaped texts, hex digits and control words are all ASCII, so the Latin-1 conversion
        // keeps every byte.
        spool_.write(out.toLatin1());
    }

    void line(const TableLineRecord &line) override
    {
        // Header lines are marked to repeat at the top of each page; header and footer cells are
        // bold.
        const bool header = line.kind == TableLineRecord::Kind::Header;
        const bool bold = header || line.kind == TableLineRecord::Kind::Footer;
        QString out = QStringLiteral("\\trowd\\trgaph60\\trleft0%1")
                          .arg(header ? QStringLiteral("\\trhdr") : QString());
        // Each cellx takes a cell's right edge, so the widths accumulate: cells of 100 pt and 50
        // pt end at 2000 and 3000 twips.
        double right = 0;
        for (const auto &cell : line.cells) {
            right += cell.widthPt;
            out +=
                QStringLiteral("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                               "\\clbrdrr\\brdrs\\brdrw10\\cellx%1")
                    .arg(twips(right));
        }
        out += u'\n';
        // The cell paragraphs follow the row definition in the same order, each closed by its own
        // \cell.
        for (const auto &cell : line.cells)
            out += QStringLiteral("\\pard\\intbl%1\\plain\\f0\\fs18%2 %3\\cell\n")
                       .arg(QLatin1String(alignWord(cell.align)), bold ? QStringLiteral("\\b") : QString(),
                            escaped(cell.text));
        out += QStringLiteral("\\row\n");
        spool_.write(out.toLatin1());
    }

    bool finish(QIODevice &out, const QString &) override
    {
        // Closes the last paragraph and the document group; the result of the spool copy is
        // returned.
        spool_.write(QByteArrayLiteral("\\pard\\par\n}\n"));
        return spool_.copyTo(out);
    }

private:
    Spool spool_;
};

} // namespace

std::unique_ptr<LineExport> makeRtfExport(const ExportSource &head)
{
    return std::make_unique<RtfExport>(head);
}

} // namespace tb
