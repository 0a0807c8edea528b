/*
 * Test helpers for driving the running program: a message handler that answers every box
 * cautiously and records its text, a flattening of the menu bar into path–action pairs, a list of
 * open windows, typing and closing. MenueBefehle walks the bar's top-level actions and hands each
 * submenu to menueSammeln, which recurses and builds the " > " path.
 */
#include "programm_rundgang.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <QTest>

#include "ui/FormBase.h"

namespace rundgang {

// Only a plain Ok box is confirmed; YesNo gets No and any other button set gets Cancel.
ui::Answer VorsichtigeMeldungen::show(ui::MsgType, const QString &text, ui::MsgButtons knoepfe)
{
    texte << text;
    switch (knoepfe) {
    case ui::MsgButtons::Ok:
        return ui::Answer::Ok;
    case ui::MsgButtons::YesNo:
        return ui::Answer::No;
    default:
        return ui::Answer::Cancel;
    }
}

namespace {

void menueSammeln(const QMenu &menue, const QString &pfad, QList<QPair<QString, QAction *>> &befehle)
{
    for (QAction *a : menue.actions()) {
        if (a->isSeparator())
            continue;
        // Ampersands are mnemonic markers, so "Datei" plus "&Fahrer" gives "Datei > Fahrer".
        const QString hier = pfad + QStringLiteral(" > ") + a->text().remove(QLatin1Char('&'));
        if (a->menu())
            menueSammeln(*a->menu(), hier, befehle);
        else
            befehle << qMakePair(hier, a);
    }
}

} // namespace

void ErsterStartIn(const QTemporaryDir &heim)
{
    // Both XDG locations sit inside the temporary directory, and the override variable is cleared
    // so it cannot redirect the configuration elsewhere.
    qputenv("XDG_CONFIG_HOME", heim.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", heim.filePath(QStringLiteral("daten")).toUtf8());
    qunsetenv("KARVENFP_CONFIG_DIR");
}

QList<QPair<QString, QAction *>> MenueBefehle(const QMenuBar &leiste)
{
    QList<QPair<QString, QAction *>> befehle;
    for (QAction *a : leiste.actions()) {
        if (a->menu())
            menueSammeln(*a->menu(), a->text().remove(QLatin1Char('&')), befehle);
        else if (!a->isSeparator())
            befehle << qMakePair(a->text().remove(QLatin1Char('&')), a);
    }
    return befehle;
}

QWidgetList SichtbareFenster(const QWidget *ausser)
{
    QWidgetList liste;
    // Open menus and tool-tip labels are top-level widgets too; they are skipped so only real
    // windows remain.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMenu *>(w) && w != ausser && !w->inherits("QTipLabel"))
            liste << w;
    return liste;
}

void FensterSchliessen(QWidget *w)
{
    ui::cancelWindow(w);
}

void Tasten(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            QTest::keyClick(w, Qt::Key_Return);
        } else if (c.unicode() < 128) {
            QTest::keyClick(w, char(c.unicode()));
        } else {
            // A character outside ASCII, such as ä, has no char overload, so its uppercase code
            // point serves as the key and the character itself as the event text.
            const auto taste = Qt::Key(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, w, taste, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w, taste, QString(c), Qt::NoModifier);
        }
    }
}

} // namespace rundgang
