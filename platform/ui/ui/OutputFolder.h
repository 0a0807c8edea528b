#pragma once

#include <QString>

namespace ui {

// The folder proposed for a file the program writes for the user (an export, a PDF, a letter): the
// last folder the user chose for one while the program runs, else the user's documents folder (the
// home folder where there is none). Never the program's own directory, which the user does not see.
QString outputFolder();

// Remembers the folder of a file the user chose to write; an empty name changes nothing.
void rememberOutputFolder(const QString &file);

// Forgets the chosen folder (a new session, a test).
void forgetOutputFolder();

} // namespace ui
