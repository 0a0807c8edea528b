/*
 * Builds a PDF manual from a list of help topic texts. Each topic becomes an HTML section, added
 * after a fixed title and introduction. A QTextDocument then prints the result through QPdfWriter
 * onto A4 pages. Output goes through QSaveFile, so the target only changes once the whole document
 * has been written and committed.
 */
#include "handbuch/HandbuchSatz.h"

#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace reporting {

namespace {

QString absatzHtml(const QString &absatz)
{
    // The paragraph text is HTML-escaped, so markup characters in topic texts show as written.
    return QStringLiteral("<p>%1</p>").arg(absatz.toHtmlEscaped());
}

QString themaHtml(const QString &thema)
{
    // CRLF is reduced to LF before splitting. split returns at least one element, so takeFirst
    // below always has a line to take.
    QStringList zeilen =
        QString(thema).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    // The first line, trimmed, becomes the section heading.
    QString html = QStringLiteral("<h2>%1</h2>").arg(zeilen.takeFirst().trimmed().toHtmlEscaped());
    QString absatz;
    for (const QString &zeile : zeilen) {
        // A blank line closes the current paragraph, and lines in between are trimmed and joined
        // with one space. "Title\nA\nB\n\nC" gives the heading Title and the paragraphs "A B" and
        // "C".
        if (zeile.trimmed().isEmpty()) {
            if (!absatz.isEmpty())
                html += absatzHtml(absatz);
            absatz.clear();
        } else {
            absatz += (absatz.isEmpty() ? QString() : QStringLiteral(" ")) + zeile.trimmed();
        }
    }
    // The last paragraph has no blank line after it, so it is flushed here.
    if (!absatz.isEmpty())
        html += absatzHtml(absatz);
    return html;
}

} // namespace

bool HandbuchSchreiben(const QStringList &themen, const QString &pdfPfad)
{
    QString html =
        QStringLiteral("<h1>KARVEN Fuhrpark &ndash; Handbuch</h1>"
                       "<p>Dieses Handbuch fasst die Hilfethemen des Programms zusammen. Dieselben "
                       "Texte zeigt das Programm unter &bdquo;Hilfe&ldquo;.</p>");
    // Topics that are blank after trimming are left out.
    for (const QString &thema : themen)
        if (!thema.trimmed().isEmpty())
            html += themaHtml(thema);

    // Written beside the target and renamed into place: no half-written manual.
    QSaveFile datei(pdfPfad);
    // If the file cannot be opened, nothing is written and false is returned.
    if (!datei.open(QIODevice::WriteOnly))
        return false;
    {
        // The writer and the document live in this block so both are destroyed before commit
        // renames the file into place.
        QPdfWriter pdf(&datei);
        pdf.setTitle(QStringLiteral("KARVEN Fuhrpark - Handbuch"));
        pdf.setCreator(QStringLiteral("karvenfp"));
        // 300 dpi output on A4 portrait pages with 20 mm margins on every side.
        pdf.setResolution(300);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
        QTextDocument dokument;
        dokument.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 11));
        dokument.setHtml(html);
        dokument.print(&pdf);
    }
    // False when a write failed or the file could not be moved into place.
    return datei.commit();
}

} // namespace reporting
