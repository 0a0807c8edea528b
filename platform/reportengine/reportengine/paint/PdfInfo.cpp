/*
 * Gives a finished PDF a document information dictionary by appending an incremental update: a new
 * object, a one-entry cross-reference section and a new trailer that points back to the old one.
 * The code reads only the file's last 4096 bytes to find the last trailer's /Size, /Root and
 * startxref, then writes the update at the old end of the file. Everything before that offset is
 * left as it was.
 */
#include "reportengine/paint/PdfInfo.h"

#include <QFile>
#include <QRegularExpression>

namespace tb {

namespace {

// A PDF text string: UTF-16BE with its byte-order mark, in hexadecimal.
QByteArray pdfText(const QString &text)
{
    // Each UTF-16 code unit becomes four upper-case hex digits after the FEFF mark, so "Ab" gives
    // <FEFF00410062>. Characters outside the BMP arrive here as two surrogate units, which is what
    // UTF-16BE needs.
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

} // namespace

bool setPdfDocumentInfo(const QString &file, const QString &title, const QString &author,
                        const QString &creator)
{
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadWrite))
        return false;
    const qint64 size = pdf.size();
    // A file shorter than 4096 bytes is read from offset 0. The trailer must lie within the tail
    // that is read.
    if (!pdf.seek(std::max<qint64>(0, size - 4096)))
        return false;
    const QByteArray tail = pdf.read(4096);
    static const QRegularExpression sizeKey(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression rootKey(QStringLiteral("/Root\\s+(\\d+\\s+\\d+)\\s+R"));
    static const QRegularExpression startXref(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    const QString text = QString::fromLatin1(tail);
    // The last "trailer" in the tail is taken, so a file that already has updates is extended from
    // its newest trailer.
    const qsizetype trailerAt = text.lastIndexOf(QLatin1String("trailer"));
    if (trailerAt < 0)
        return false;
    const QString trailer = text.mid(trailerAt);
    const auto sizeMatch = sizeKey.match(trailer);
    const auto rootMatch = rootKey.match(trailer);
    const auto xrefMatch = startXref.match(trailer);
    bool numeric = false;
    const qint64 objects = sizeMatch.captured(1).toLongLong(&numeric);
    // /Size gives the number the new object takes. For /Size 12 the info object becomes "12 0 obj"
    // and the new trailer says /Size 13.
    if (!sizeMatch.hasMatch() || !rootMatch.hasMatch() || !xrefMatch.hasMatch() || !numeric || objects < 1)
        return false;

    // A newline is prepended unless the file already ends in one, so "N 0 obj" starts on its own
    // line.
    QByteArray update = size > 0 && tail.endsWith('\n') ? QByteArray() : QByteArray("\n");
    // objectAt is the object's absolute byte offset, which the xref entry must hold exactly.
    const qint64 objectAt = size + update.size();
    update += QByteArray::number(objects) + " 0 obj\n<<\n/Title " + pdfText(title) + "\n/Author " +
              pdfText(author) + "\n/Creator " + pdfText(creator) + "\n>>\nendobj\n";
    const qint64 xrefAt = size + update.size();
    // A subsection holding only the new object, with its offset zero-padded to the fixed 10 digits
    // an xref entry needs.
    update += "xref\n" + QByteArray::number(objects) + " 1\n" +
              QByteArray::number(objectAt).rightJustified(10, '0') + " 00000 n \n";
    // /Prev carries the old startxref, so readers still reach every earlier object. /Root is
    // copied unchanged.
    update += "trailer\n<<\n/Size " + QByteArray::number(objects + 1) + "\n/Info " +
              QByteArray::number(objects) + " 0 R\n/Root " + rootMatch.captured(1).toLatin1() + " R\n/Prev " +
              xrefMatch.captured(1).toLatin1() + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) +
              "\n%%EOF\n";
    return pdf.seek(size) && pdf.write(update) == update.size() && pdf.flush();
}

} // namespace tb
