#pragma once

#include <QString>
#include <QStringList>

namespace reporting {

// Sets the program's help topics as the manual, an A4 PDF: a title, then each
// topic with its first line as heading and its paragraphs below. A topic's
// lines end in "\r\n" as the help table stores them. Needs a QGuiApplication.
// Answers false when the file cannot be written.
bool HandbuchSchreiben(const QStringList &themen, const QString &pdfPfad);

} // namespace reporting
