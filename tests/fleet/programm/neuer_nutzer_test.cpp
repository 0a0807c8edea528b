// The program as a new user meets it: a first start in an empty data
// directory, vehicles, bookings, tours and a letter typed in through the
// windows with German data, each step checked where the user looks at it.
// Given a directory it keeps a picture of every step:
// fleet_program_new_user_test <dir>.
#include <functional>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/DateTime.h"
#include "daten/DataModule1.h"
#include "daten/Einstellungswerte.h"
#include "dbe/Field.h"
#include "formulare/HauptFormular.h"
#include "formulare/seiten/DispoSeite.h"
#include "formulare/seiten/TourenSeite.h"
#include "reportengine/designer/DesignerCanvas.h"
#include "reportengine/designer/DesignerDocument.h"
#include "reportengine/designer/DesignerWindow.h"
#include "ui/Application.h"
#include "ui/Clock.h"
#include "ui/DBGrid.h"
#include "ui/DatePicker.h"
#include "ui/GanttChart.h"
#include "ui/PageControl.h"
#include "ui/StartUp.h"

#include "programm_rundgang.h"

namespace fleet {
// The program's own start (fleet/main.cpp).
int ProgrammAusfuehren(const std::function<int()> &mitHauptfenster);
} // namespace fleet

namespace {

// Directory the pictures are saved into. When it is empty, bild and bildschirm save nothing. main
// sets it to an absolute path.
QString bilder;
// Count of failed checks for the whole process. Durchgehen and NachNeustart turn it into the exit
// code: 0 only when no check failed.
int fehler = 0;

// The boxes answered as a cautious user does, but "Ja" while `ja` is set.
class Meldungen : public rundgang::VorsichtigeMeldungen {
public:
    // Set only around the save click in MonatsauswertungenSpeichern, so that only the questions
    // raised by that click are answered Yes.
    bool ja = false;
    // Box handler used while the walk runs.
    ui::Answer show(ui::MsgType typ, const QString &text, ui::MsgButtons knoepfe) override
    {
        // The cautious base answer is always computed first, so whatever the base does for each
        // box happens even when the answer is then replaced.
        const ui::Answer vorsichtig = VorsichtigeMeldungen::show(typ, text, knoepfe);
        // A box with only Ok keeps the cautious answer even while `ja` is set. Every other box
        // gets Yes while `ja` is set.
        return ja && knoepfe != ui::MsgButtons::Ok ? ui::Answer::Yes : vorsichtig;
    }
};

// A failed check does not stop the run. It is counted and printed, and the walk goes on, so one
// failure still lets the later steps be checked and pictured.
void pruefen(bool gut, const QString &was)
{
    if (gut)
        return;
    ++fehler;
    std::fprintf(stderr, "FEHLER %s\n", qPrintable(was));
}

// Grabs only the widget itself, saved as `<name>.png` in the picture directory. Without a
// directory or with a null widget nothing happens, so callers may pass a lookup result unchecked.
void bild(QWidget *w, const char *name)
{
    if (!bilder.isEmpty() && w)
        w->grab().save(QDir(bilder).filePath(QString::fromUtf8(name) + QStringLiteral(".png")));
}

// The whole screen, with open menus (a display only; offscreen it is empty).
void bildschirm(const char *name)
{
    // Without a picture directory or without a primary screen nothing is grabbed.
    if (bilder.isEmpty() || !QGuiApplication::primaryScreen())
        return;
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QDir(bilder).filePath(QString::fromUtf8(name) + QStringLiteral(".png")));
}

// Searches the whole child tree of `in` by object name. A missing child, or a null `in`, counts as
// a failed check and gives null, so callers that go on must test the result.
template <class T = QWidget> T *kind(QWidget *in, const char *name)
{
    T *w = in ? in->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    pruefen(w, QStringLiteral("%1 nicht gefunden").arg(QString::fromLatin1(name)));
    return w;
}

// Keys as a German keyboard sends them, umlauts and ß included.
void tasten(QWidget *w, const QString &text)
{
    // A null field counts as a failed check that names the text meant for it. The keys are then
    // skipped.
    pruefen(w, QStringLiteral("kein Feld für '%1'").arg(text));
    if (w)
        rundgang::Tasten(w, text);
}

// A click into the field where its text ends, then the keys.
void tippen(QWidget *feld, const QString &text)
{
    // A null field is not counted here: the lookup that produced it has already counted it.
    if (!feld)
        return;
    // Without a window manager the window is made active by hand.
    QApplication::setActiveWindow(feld->window());
    // The click point is two thirds across and halfway down, e.g. x=100, y=12 for a 150×24 field.
    // The click gives the field focus just as a user's click would, before the keys arrive.
    QTest::mouseClick(feld, Qt::LeftButton, {}, QPoint(feld->width() * 2 / 3, feld->height() / 2));
    tasten(feld, text);
}

// Picks the settings tab whose page has the given object name. If none matches, the current tab
// stays and nothing is reported.
void einstellungsSeite(QWidget *einstellungen, const char *name)
{
    // With no page control found, the loop does not run.
    auto *seiten = einstellungen->findChild<ui::PageControl *>();
    for (int i = 0; seiten && i < seiten->pageCount(); ++i)
        if (seiten->page(i)->objectName() == QString::fromLatin1(name))
            seiten->tabBar()->setCurrentIndex(i);
    // Gives the event loop time to carry out the tab change before the caller touches the page.
    QTest::qWait(30);
}

// Runs `ausloesen`; the first window it opens (modal or not) is handed to
// `mit`, which closes it. Fails when none opens.
void mitFenster(const char *wo, const std::function<void()> &ausloesen,
                const std::function<void(QWidget *)> &mit)
{
    // The windows already visible are remembered, so that a window counts as new only if it was
    // not in this list.
    const QWidgetList vorher = rundgang::SichtbareFenster(fleet::HauptFormular);
    // Remembers the modal window already open, e.g. the settings dialog when a nested dialog is
    // awaited, so that it is not taken for the new one. A QPointer becomes null if that window is
    // deleted.
    QPointer<QWidget> vorherModal = QApplication::activeModalWidget();
    // Guards against handing a window to `mit` twice. It is also what the waiting loop and the
    // final check look at.
    bool gesehen = false;
    // A timer is used because `ausloesen` may run a modal dialog's own event loop and not return
    // until the dialog closes. The timer still fires inside that loop, so `mit` can work in the
    // dialog and close it.
    QTimer wache;
    // A newly active modal window is preferred. Otherwise any visible window missing from the
    // earlier list counts.
    const auto neuesFenster = [&]() -> QWidget * {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != vorherModal && modal->isVisible())
            return modal;
        for (QWidget *w : rundgang::SichtbareFenster(fleet::HauptFormular))
            if (!vorher.contains(w))
                return w;
        return nullptr;
    };
    // Runs on every tick until a window is found.
    QObject::connect(&wache, &QTimer::timeout, [&] {
        QWidget *fenster = gesehen ? nullptr : neuesFenster();
        if (!fenster)
            return;
        // Marked and stopped before `mit` runs, because `mit` waits and processes events itself.
        // Further ticks must not start a second `mit`.
        gesehen = true;
        wache.stop();
        // Lets the new window finish showing and laying out before `mit` types or grabs it.
        QTest::qWait(150);
        mit(fenster);
    });
    // Polls every 10 ms. It is started before `ausloesen`, so a modal window is caught as soon as
    // it appears.
    wache.start(10);
    ausloesen();
    // For a non-modal window, `ausloesen` returns at once. The loop then waits up to 200 × 10 ms,
    // about two seconds, for the window to show up.
    for (int i = 0; i < 200 && !gesehen; ++i)
        QTest::qWait(10);
    // Stopped before the locals that the slot refers to go out of scope.
    wache.stop();
    pruefen(gesehen, QStringLiteral("%1: kein Fenster").arg(QString::fromUtf8(wo)));
}

// A menu command of the main window by its object name, as the user picks
// it; the window it opens is handed to `mit`.
void befehlFenster(const char *aktion, const std::function<void(QWidget *)> &mit)
{
    // Looks up the command by its object name anywhere under the main window.
    QAction *befehl = fleet::HauptFormular->findChild<QAction *>(QString::fromLatin1(aktion));
    pruefen(befehl && befehl->isEnabled(), QStringLiteral("%1 gesperrt").arg(QString::fromLatin1(aktion)));
    // A disabled or missing command is only counted as a failure and never triggered.
    if (befehl && befehl->isEnabled())
        mitFenster(
            aktion, [befehl] { befehl->trigger(); }, mit);
}

// Types into the grid's cell under the column with that caption in the
// current row, as a user does: the first key opens the editor.
void zelleTippen(ui::DBGrid *raster, const QString &titel, const QString &text)
{
    if (!raster)
        return;
    // The header captions are gathered so that a missing column's failure message lists every
    // caption that does exist.
    int spalte = -1;
    QStringList titel_;
    for (int c = 0; c < raster->model()->columnCount(); ++c) {
        const QString t = raster->model()->headerData(c, Qt::Horizontal).toString();
        titel_ << t;
        // Compares the whole caption. If two columns share a caption, the last one wins.
        if (t == titel)
            spalte = c;
    }
    pruefen(spalte >= 0,
            QStringLiteral("Spalte %1 fehlt (%2)").arg(titel, titel_.join(QStringLiteral(", "))));
    if (spalte < 0)
        return;
    QApplication::setActiveWindow(raster->window());
    raster->setFocus();
    // Stays in the current row and only moves to the wanted column.
    raster->setCurrentIndex(raster->model()->index(raster->currentIndex().row(), spalte));
    // The first character goes to the grid itself, which is what opens the cell editor. The editor
    // then holds the focus.
    tasten(raster, text.left(1));
    // The rest of the text goes to whatever widget has the focus after the first key.
    QWidget *editor = QApplication::focusWidget();
    tasten(editor, text.mid(1));
    // Return finishes the edit. Without it, the value would stay in the editor and not reach the
    // row.
    if (editor)
        QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(20);
}

QAbstractButton *knopf(const char *name)
{
    return kind<QAbstractButton>(fleet::HauptFormular, name);
}

void seiteZeigen(ui::TabSheet *tab)
{
    // Switches the main page control to the given tab sheet.
    auto *seiten = fleet::HauptFormular->PageCtrlMain;
    seiten->tabBar()->setCurrentIndex(seiten->indexOf(tab));
    QTest::qWait(30);
}

QString kfzNr()
{
    // The plate number of the main table's current record, i.e. the vehicle the main window stands
    // on.
    return fleet::DataModule1->TTblMain.FieldByName(QStringLiteral("KfzNr"))->AsString();
}

// Vehicles as a user enters them: edit switch, new record, the fields, post.
void FahrzeugeEintippen(Meldungen &meldungen)
{
    // The two vehicles entered here are what BuchungEintippen later moves between with First, Next
    // and Prior.
    fleet::THauptFormular &haupt = *fleet::HauptFormular;
    // The help's first step, followed as written: every button it names is
    // one the user finds by its hint, the edit switch among them.
    QString schritt;
    // Opens the help and keeps the line that follows the first "1. ". For example, `…1. Drücken
    // Sie "A" und "B"\n2. …` gives `Drücken Sie "A" und "B"`.
    befehlFenster("ErsteSchritte1", [&](QWidget *fenster) {
        if (auto *text = fenster->findChild<QPlainTextEdit *>())
            schritt =
                text->toPlainText().section(QStringLiteral("1. "), 1).section(QStringLiteral("\n"), 0, 0);
        bild(fenster, "00_Hilfe_Erste_Schritte");
        rundgang::FensterSchliessen(fenster);
    });
    // Gathers the hints of the navigator buttons, meaning those whose object names start with
    // "nb".
    QStringList hinweise;
    for (QAbstractButton *b : haupt.findChildren<QAbstractButton *>())
        if (b->objectName().startsWith(QStringLiteral("nb")))
            hinweise << b->toolTip();
    // Each quoted word of that line is a button name. "Lesen" and "Ändern" are left out of the
    // button check.
    const QRegularExpression zitat(QStringLiteral("\"([^\"]+)\""));
    QStringList knoepfe;
    for (const QRegularExpressionMatch &m : zitat.globalMatch(schritt))
        if (m.captured(1) != QStringLiteral("Lesen") && m.captured(1) != QStringLiteral("Ändern"))
            knoepfe << m.captured(1);
    // Each quoted name must be the start of some button's hint, e.g. "Neu" matches a hint "Neu
    // [Einfg]".
    for (const QString &k : knoepfe)
        pruefen(
            std::any_of(hinweise.begin(), hinweise.end(), [&k](const QString &h) { return h.startsWith(k); }),
            QStringLiteral("die Hilfe nennt den Knopf \"%1\", den es nicht gibt").arg(k));
    // The switch name is its hint up to " [", e.g. "Ändern [F9]" gives "Ändern". The help line
    // must quote exactly that.
    const QString schalter = knopf("nbGlobalEdit")->toolTip().section(QStringLiteral(" ["), 0, 0);
    pruefen(knoepfe.contains(schalter),
            QStringLiteral("die Hilfe nennt den Schalter zum Ändern nicht: %1").arg(schritt));
    // In read mode, New must not yet be available.
    pruefen(!knopf("nbInsert")->isEnabled(), QStringLiteral("Neu im Lesemodus frei"));
    // As the help says: F9, and the status shows "Ändern".
    QApplication::setActiveWindow(&haupt);
    QTest::keyClick(&haupt, Qt::Key_F9);
    QTest::qWait(20);
    pruefen(haupt.TPaGlobalEdit->text() == QStringLiteral("Ändern") && knopf("nbInsert")->isEnabled(),
            QStringLiteral("F9 schaltet nicht auf Ändern: %1").arg(haupt.TPaGlobalEdit->text()));
    // German data on purpose: umlauts, ß, and amounts with a dot for thousands and a comma for
    // decimals.
    const struct {
        const char *nr, *info, *wert;
    } fahrzeuge[] = {{"M-KÖ 1234", "Mercedes-Benz Sprinter Kühlkoffer", "38.450,00"},
                     {"N-GM 88", "Nürnberg Großmarkt", "1.234,50"}};
    for (const auto &f : fahrzeuge) {
        knopf("nbInsert")->click();
        QTest::qWait(20);
        tippen(kind(&haupt, "EditKfzNr"), QString::fromUtf8(f.nr));
        tippen(kind(&haupt, "EditInfo"), QString::fromUtf8(f.info));
        tippen(kind(&haupt, "EditAnschaffungswert"), QString::fromUtf8(f.wert));
        knopf("nbPost")->click();
        QTest::qWait(20);
        // After posting, the current record must be the vehicle just typed.
        pruefen(kfzNr() == QString::fromUtf8(f.nr),
                QStringLiteral("Fahrzeug %1 nicht gespeichert, steht auf %2")
                    .arg(QString::fromUtf8(f.nr), kfzNr()));
        // What the field shows is what is stored: nothing cut silently on posting.
        const QString info = fleet::DataModule1->TTblMain.FieldByName(QStringLiteral("Info"))->AsString();
        auto *infoFeld = kind<QLineEdit>(&haupt, "EditInfo");
        // The field must show exactly what is stored, and the stored text must be the start of
        // what was typed. A shorter stored value passes only if the field shows the shortening
        // too.
        pruefen(infoFeld && infoFeld->text() == info && QString::fromUtf8(f.info).startsWith(info),
                QStringLiteral("Info von %1: gespeichert '%2', gezeigt '%3'")
                    .arg(QString::fromUtf8(f.nr), info, infoFeld ? infoFeld->text() : QString()));
    }
    bild(&haupt, "01_Stammdaten");
    // A field that takes a whole number names itself when it gets text.
    const int vorher = meldungen.texte.size();
    // "120/163" is not a whole number. Posting it must raise a message whose text begins with
    // "KW/PS".
    tippen(kind(&haupt, "EditKfzKWPS"), QStringLiteral("120/163"));
    knopf("nbPost")->click();
    QTest::qWait(20);
    const QStringList neu = meldungen.texte.mid(vorher);
    pruefen(!neu.isEmpty() && neu.front().startsWith(QStringLiteral("KW/PS")),
            QStringLiteral("KW/PS-Meldung: %1").arg(neu.join(QStringLiteral(" // "))));
    // If the refused post left the record in edit state, it is cancelled, so later steps start in
    // browse state.
    if (fleet::DataModule1->TTblMain.State() != dbe::TDataSetState::dsBrowse)
        knopf("nbCancel")->click();
}

// Item: the evaluations menu in tours mode, the appointments command by the
// workstation's flag.
void MenueAnsehen(const char *name)
{
    // Looks up the menu by its title with the mnemonic "&" removed.
    fleet::THauptFormular &haupt = *fleet::HauptFormular;
    auto *leiste = haupt.findChild<QMenuBar *>();
    QMenu *auswertungen = nullptr;
    for (QAction *a : leiste->actions())
        if (a->menu() && a->text().remove(QLatin1Char('&')) == QStringLiteral("Auswertungen"))
            auswertungen = a->menu();
    pruefen(auswertungen, QStringLiteral("Menü Auswertungen fehlt"));
    if (!auswertungen)
        return;
    // The "Touren" entry must be enabled exactly when the kilometre mode is on.
    for (QAction *a : auswertungen->actions())
        if (a->text() == QStringLiteral("Touren"))
            pruefen(a->isEnabled() == fleet::TourenModus,
                    QStringLiteral("Auswertungen > Touren folgt nicht dem "
                                   "Kilometermodus"));
    // Opens the menu as a user would. An open menu is a window of its own, so the whole screen is
    // grabbed.
    leiste->setActiveAction(auswertungen->menuAction());
    QTest::qWait(100);
    bildschirm(name);
    // Closes the menu and clears the bar, so later key presses reach the main window.
    auswertungen->close();
    leiste->setActiveAction(nullptr);
    QTest::qWait(30);
}

// Items: a booking typed into the period form shows on the time line at once,
// under the vehicle whose bookings are listed.
void BuchungEintippen(Meldungen &meldungen)
{
    fleet::THauptFormular &haupt = *fleet::HauptFormular;
    // First, then Next, lands on the second vehicle in the table's order.
    knopf("nbFirst")->click();
    knopf("nbNext")->click();
    const QString fahrzeug = kfzNr();
    seiteZeigen(haupt.TabDispo);
    fleet::DispoSeite &dispo = haupt.Dispo();
    pruefen(dispo.LblDispositionWelcheFahrzeuge->text() ==
                QStringLiteral("Fahrzeug-Disposition: ") + fahrzeug,
            QStringLiteral("Beschriftung '%1' statt %2")
                .arg(dispo.LblDispositionWelcheFahrzeuge->text(), fahrzeug));
    // The period form opened by "Neu".
    mitFenster(
        "Dispo Neu", [&] { dispo.BtnDispoNeu->click(); },
        [&](QWidget *form) {
            auto *von = kind<ui::DatePicker>(form, "DateTimePckDatumVon");
            auto *uhr = kind<ui::DatePicker>(form, "DateTimePckUhrzeitAnfang");
            auto *bis = kind<ui::DatePicker>(form, "DateTimePckDatumBis");
            // The dates are typed in two styles. "12.3.26" must be read as 12 March 2026, just
            // like "10.03.2026" in its full form.
            tippen(von, QStringLiteral("10.03.2026"));
            // Tab leaves the field, so the picker takes in the typed text before it is read back.
            QTest::keyClick(von, Qt::Key_Tab);
            tippen(uhr, QStringLiteral("8:30"));
            QTest::keyClick(uhr, Qt::Key_Tab);
            tippen(bis, QStringLiteral("12.3.26"));
            QTest::keyClick(bis, Qt::Key_Tab);
            QTest::qWait(30);
            pruefen(von->date() == QDate(2026, 3, 10), QStringLiteral("Anfangsdatum %1").arg(von->text()));
            pruefen(uhr->time() == QTime(8, 30), QStringLiteral("Uhrzeit %1").arg(uhr->text()));
            pruefen(bis->date() == QDate(2026, 3, 12), QStringLiteral("Enddatum %1").arg(bis->text()));
            bild(form, "03_Dispo_Zeitraum_getippt");
            // Ok closes the form, which ends the wait in mitFenster.
            kind<QAbstractButton>(form, "BitBtnOk")->click();
        });
    QTest::qWait(50);
    const int vorher = meldungen.texte.size();
    // A Browse state afterwards means the booking was posted. Otherwise the failure lists the
    // messages raised by the save.
    dispo.BtnDispoSpeichern->click();
    QTest::qWait(50);
    pruefen(fleet::DataModule1->TTblDispo.State() == dbe::TDataSetState::dsBrowse,
            QStringLiteral("Buchung nicht gespeichert: %1").arg(meldungen.texte.mid(vorher).join(" // ")));
    bool aufDerLeiste = false;
    // A bar's start can carry the time of day as a fraction. For the 8:30 start, the floor leaves
    // the day, which is compared with 10 March 2026.
    for (const ui::GanttChart::Bar &b : dispo.DBChart1->bars())
        aufDerLeiste |= std::floor(b.start) == base::encodeDate(2026, 3, 10);
    pruefen(aufDerLeiste, QStringLiteral("die gespeicherte Buchung fehlt auf der Zeitleiste"));
    bild(&haupt, "04_Dispo_gespeichert");

    // Another vehicle: the label follows the vehicle whose bookings are listed.
    knopf("nbPrior")->click();
    QTest::qWait(30);
    pruefen(dispo.LblDispositionWelcheFahrzeuge->text() == QStringLiteral("Fahrzeug-Disposition: ") + kfzNr(),
            QStringLiteral("nach Fahrzeugwechsel '%1' statt %2")
                .arg(dispo.LblDispositionWelcheFahrzeuge->text(), kfzNr()));
    bild(&haupt, "05_Dispo_anderes_Fahrzeug");
    // Returns to the vehicle that has the booking.
    knopf("nbNext")->click();
    QTest::qWait(30);
}

// Item: a tour typed into the grid with a German amount, then the tour edit
// dialog takes "1.234,5" as typed, with no message.
void TourEintippen(Meldungen &meldungen)
{
    fleet::THauptFormular &haupt = *fleet::HauptFormular;
    seiteZeigen(haupt.TabTouren);
    fleet::TourenSeite &touren = haupt.Touren();
    // A new row must carry the "*" marker in its row header until it is stored.
    touren.BtnTourenNeu->click();
    QTest::qWait(30);
    // Reads the vertical header text of the grid's current row.
    const auto marke = [&touren] {
        ui::DBGrid *raster = touren.Raster();
        return raster->model()->headerData(raster->currentIndex().row(), Qt::Vertical).toString();
    };
    pruefen(marke() == QStringLiteral("*"), QStringLiteral("neue Tour ohne '*': %1").arg(marke()));
    zelleTippen(touren.Raster(), QStringLiteral("Tour"), QStringLiteral("Nürnberg Großmarkt"));
    zelleTippen(touren.Raster(), QStringLiteral("Gefahren/Km"), QStringLiteral("1250"));
    // The German amount "34.500,50" must be stored as 34500.5. The exact == works because 34500.5
    // is exactly representable as a double.
    zelleTippen(touren.Raster(), QStringLiteral("Ertrag"), QStringLiteral("34.500,50"));
    const int vorher = meldungen.texte.size();
    touren.BtnTourenSpeichern->click();
    QTest::qWait(30);
    dbe::TTable &t = fleet::DataModule1->TTblTouren;
    pruefen(t.State() == dbe::TDataSetState::dsBrowse && !t.IsEmpty(),
            QStringLiteral("Tour nicht gespeichert: %1").arg(meldungen.texte.mid(vorher).join(" // ")));
    pruefen(t.FieldByName(QStringLiteral("Ertrag"))->AsFloat() == 34500.5,
            QStringLiteral("Ertrag %1").arg(t.FieldByName(QStringLiteral("Ertrag"))->AsString()));
    // Once stored, the row must no longer carry the "*".
    pruefen(marke() != QStringLiteral("*"), QStringLiteral("gespeicherte Tour behält '*'"));
    bild(&haupt, "06_Touren");
    // A whole tour is copied without a question; "Tour bearbeiten" opens it.
    touren.Tourkopieren1->trigger();
    mitFenster(
        "Tour bearbeiten", [&] { touren.Tourndern1->trigger(); },
        [&](QWidget *form) {
            auto *ertrag = kind<QLineEdit>(form, "EditTourErtrag");
            if (ertrag) {
                // Only the messages raised while typing into this field are counted.
                const int vorherMeldungen = meldungen.texte.size();
                ertrag->selectAll();
                // The empty tippen only clicks the field, giving it focus. The text is then
                // selected and deleted with a real key.
                tippen(ertrag, QString());
                ertrag->selectAll();
                QTest::keyClick(ertrag, Qt::Key_Delete);
                // Typed key by key, so any checking done per key sees each partial entry such as
                // "1." or "1.234,". None of them may raise a message.
                QTest::keyClicks(ertrag, QStringLiteral("1.234,5"));
                pruefen(ertrag->text() == QStringLiteral("1.234,5"),
                        QStringLiteral("Ertrag zeigt %1").arg(ertrag->text()));
                pruefen(meldungen.texte.size() == vorherMeldungen,
                        QStringLiteral("Meldungen beim Tippen: %1")
                            .arg(meldungen.texte.mid(vorherMeldungen).join(" // ")));
                bild(form, "07_Tour_bearbeiten_getippt");
                // Tab leaves the field. The second picture shows what the field displays after
                // leaving it.
                QTest::keyClick(ertrag, Qt::Key_Tab);
                QTest::qWait(20);
                bild(form, "07_Tour_bearbeiten_verlassen");
            }
            rundgang::FensterSchliessen(form);
        });
}

// Item: the letter editor's status shows "Geändert" whole.
void BriefSchreiben()
{
    befehlFenster("Textverarbeitung1", [&](QWidget *brief) {
        // The letter editor's text field, looked up by its object name.
        auto *editor = kind<QTextEdit>(brief, "REditText");
        if (editor) {
            tippen(editor, QStringLiteral("Sehr geehrte Damen und Herren,\n\nder Mercedes-Benz Sprinter "
                                          "Kühlkoffer fährt ab 10.03.2026 zum Nürnberger Großmarkt."));
            QTest::qWait(30);
        }
        // Looks for the status label showing exactly "Geändert". If there are several, the last
        // one found is used.
        QLabel *geaendert = nullptr;
        for (QLabel *l : brief->findChildren<QLabel *>())
            if (l->text() == QStringLiteral("Geändert"))
                geaendert = l;
        pruefen(geaendert, QStringLiteral("Status 'Geändert' fehlt"));
        if (geaendert)
            pruefen(geaendert->width() >= geaendert->fontMetrics().horizontalAdvance(geaendert->text()),
                    QStringLiteral("'Geändert' abgeschnitten: %1 Punkte breit").arg(geaendert->width()));
        bild(brief, "08_Brief_geaendert");
        if (editor)
            editor->document()->setModified(false);
        rundgang::FensterSchliessen(brief);
    });
    QTest::qWait(50);
}

// More vehicles with long names and costs, as a fleet has them after a while.
void FuhrparkErgaenzen()
{
    using fleet::DataModule1;
    // Fills the tables directly, not through the windows, so that the evaluation and the chart
    // have many rows to show.
    dbe::TTable &main = DataModule1->TTblMain;
    dbe::TTable &kosten = DataModule1->TTblVarKosten;
    if (!kosten.Active())
        kosten.Open();
    // Any pending edit on the four tables is cancelled, so Append starts from browse state.
    for (dbe::TTable *t : {&main, &kosten, &DataModule1->TTblTouren, &DataModule1->TTblDispo})
        if (t->Active() && t->State() != dbe::TDataSetState::dsBrowse)
            t->Cancel();
    // Makes 14 vehicles, "KÜN-WS 101" to "KÜN-WS 114". Right after each one comes a cost record
    // dated today, with repair costs given as a German string: "1.234,50" for i=1, up to
    // "14.234,50".
    for (int i = 1; i <= 14; ++i) {
        main.Append();
        main.FieldByName(QStringLiteral("KfzNr"))->SetAsString(QStringLiteral("KÜN-WS %1").arg(100 + i));
        main.FieldByName(QStringLiteral("Info"))
            ->SetAsString(QStringLiteral("Kühlkoffer Großmarkt %1").arg(i));
        main.Post();
        kosten.Append();
        kosten.FieldByName(QStringLiteral("BelegDatum"))->SetAsDateTime(ui::today());
        kosten.FieldByName(QStringLiteral("BelegNummer"))->SetAsString(QStringLiteral("R-%1").arg(i));
        kosten.FieldByName(QStringLiteral("ReparaturKosten"))
            ->SetAsString(QStringLiteral("%1.234,50").arg(i));
        kosten.Post();
    }
    // Moves back to the first vehicle, so later steps do not start at the last appended record.
    main.First();
}

// The month's evaluation of every vehicle computed and stored, as the fleet
// costs read it.
void MonatsauswertungenSpeichern(Meldungen &meldungen)
{
    fleet::THauptFormular &haupt = *fleet::HauptFormular;
    // Opens the form through the main window's handler, not through a menu command.
    mitFenster(
        "Monatsauswertung alle Fahrzeuge", [&] { haupt.BtnMonatsauswertungAlleFahrzeugeClick(); },
        [&](QWidget *form) {
            // Computes first, so that there are results to save.
            kind<QAbstractButton>(form, "TBtnMonatsauswertungBerechnen")->click();
            QTest::qWait(50);
            // `ja` is set only for the save click, so that the click's question(s) are answered
            // Yes. It is cleared right after, and every later box gets the cautious answer again.
            meldungen.ja = true;
            kind<QAbstractButton>(form, "TBtnMonatsauswertungSpeichern")->click();
            meldungen.ja = false;
            QTest::qWait(50);
            bild(form, "09_Monatsauswertung_alle");
            rundgang::FensterSchliessen(form);
        });
}

// Item: the fleet-cost chart names its bars without texts on one another.
void FuhrparkKostenAnsehen()
{
    befehlFenster("FuhrparkKostenErtrag1", [&](QWidget *form) {
        // A fixed size of 1200×760 gives the chart room for its bar labels. The wait lets it lay
        // out and draw before the picture.
        form->resize(1200, 760);
        QTest::qWait(300);
        bild(form, "09_Fuhrparkkosten");
        rundgang::FensterSchliessen(form);
    });
}

// Item: a settings grid loses its "*" when the row is stored.
void MandantAendern()
{
    befehlFenster("Mandanten1", [&](QWidget *form) {
        auto *raster = kind<ui::DBGrid>(form, "DBGridMandanten");
        if (raster) {
            // The client name is typed with umlauts, ß and "&".
            zelleTippen(raster, QStringLiteral("Name"), QStringLiteral("Spedition Weiß & Söhne"));
            bild(form, "10_Mandanten_getippt");
            kind<QAbstractButton>(form, "BtnMandantSpeichern")->click();
            QTest::qWait(30);
            // After saving, the current row's header may be neither "*" nor "I".
            const QString marke =
                raster->model()->headerData(raster->currentIndex().row(), Qt::Vertical).toString();
            pruefen(marke != QStringLiteral("*") && marke != QStringLiteral("I"),
                    QStringLiteral("Zeilenmarke nach Speichern: %1").arg(marke));
            bild(form, "11_Mandanten_gespeichert");
        }
        rundgang::FensterSchliessen(form);
    });
}

// The first text object whose print is bold, opened in the paragraph editor.
void designerAbsatz(tb::DesignerWindow &designer)
{
    // Looks for a bold text object and keeps its resulting font for the check in the paragraph
    // editor.
    const tb::DesignerDocument &dok = designer.document();
    int titel = -1;
    tb::FontSpec wirksam;
    // Stops at the first match, so the first bold text object is used.
    for (int i = 0; i < dok.objectCount() && titel < 0; ++i) {
        const tb::PageObject &o = dok.object(i);
        if (o.type != tb::PageObject::Type::Text || o.paragraphs.empty())
            continue;
        // The resulting font is the first paragraph's font laid over the object's font, which is
        // laid over the project's font. Bold left unset at every level counts as not bold.
        const tb::FontSpec f = o.paragraphs.front().font.over(o.font.over(dok.project().font));
        if (f.bold.value_or(false)) {
            titel = i;
            wirksam = f;
        }
    }
    pruefen(titel >= 0, QStringLiteral("kein fetter Text im Report"));
    auto *leinwand = designer.findChild<tb::DesignerCanvas *>();
    QAction *absaetze = nullptr;
    // The command is found by its shown text, including the mnemonic and the ellipsis.
    for (QAction *a : designer.findChildren<QAction *>())
        if (a->text() == QStringLiteral("Absä&tze…"))
            absaetze = a;
    // Without an object, a canvas or the command, nothing is opened. A missing bold object has
    // already been counted above.
    if (titel < 0 || !leinwand || !absaetze)
        return;
    // Selects the object, so the paragraph command works on it.
    leinwand->select({titel});
    mitFenster(
        "Absätze", [&] { absaetze->trigger(); },
        [&](QWidget *editor) {
            auto *schrift = editor->findChild<QFontComboBox *>();
            QCheckBox *fett = nullptr;
            for (auto *box : editor->findChildren<QCheckBox *>())
                if (box->text() == QStringLiteral("Fett"))
                    fett = box;
            pruefen(fett && fett->isChecked(), QStringLiteral("'Fett' nicht angekreuzt"));
            // The font is checked only when the resulting font names a family. Both the font held
            // by the combo box and its shown text must equal it.
            if (schrift && wirksam.family)
                pruefen(schrift->currentFont().family() == *wirksam.family &&
                            schrift->currentText() == *wirksam.family,
                        QStringLiteral("Schrift %1 (gezeigt %2) statt %3")
                            .arg(schrift->currentFont().family(), schrift->currentText(), *wirksam.family));
            // Printed even when the checks pass, so the log shows the font that was found.
            std::printf("Absatz: Schrift %s (wirksam %s), Fett %d\n",
                        qPrintable(schrift ? schrift->currentFont().family() : QString()),
                        qPrintable(wirksam.family.value_or(QStringLiteral("-"))), fett && fett->isChecked());
            bild(editor, "14_Designer_Absatz");
            rundgang::FensterSchliessen(editor);
        });
}

// Item: the layout designer's paragraph editor shows the font a print uses.
void DesignerAnsehen()
{
    befehlFenster("Einstellungen1", [&](QWidget *einstellungen) {
        // The designer is reached through the settings' designer tab. The list is set to the entry
        // containing "Fuhrpark"; if several match, the last one wins.
        einstellungsSeite(einstellungen, "TabDesigner");
        auto *liste = kind<QComboBox>(einstellungen, "ComboBoxDesigner");
        if (liste) {
            for (int i = 0; i < liste->count(); ++i)
                if (liste->itemText(i).contains(QStringLiteral("Fuhrpark")))
                    liste->setCurrentIndex(i);
            bild(einstellungen, "12_Einstellungen_Designer");
            mitFenster(
                "Designer",
                [&] { kind<QAbstractButton>(einstellungen, "SpeedBtnDesignerMonatsuebersicht")->click(); },
                [&](QWidget *fenster) {
                    // The new window must be the designer itself. Otherwise its class name goes
                    // into the failure.
                    auto *designer = qobject_cast<tb::DesignerWindow *>(fenster);
                    pruefen(designer, QStringLiteral("Designer: %1").arg(fenster->metaObject()->className()));
                    if (designer) {
                        bild(designer, "13_Designer");
                        designerAbsatz(*designer);
                    }
                    fenster->close();
                });
        }
        rundgang::FensterSchliessen(einstellungen);
    });
}

// The workstation may not see the appointments: both boxes unticked and
// stored, as the settings ask, for the next start.
void TermineAbschalten(Meldungen &meldungen)
{
    befehlFenster("Einstellungen1", [&](QWidget *einstellungen) {
        // The rights are on the security tab. They can be changed only after the password dialog
        // has been passed.
        einstellungsSeite(einstellungen, "TabSicherheit");
        // The workstation's rights are protected; a first start has no password yet.
        mitFenster(
            "Paßwort", [&] { kind<QAbstractButton>(einstellungen, "TBtnPassword")->click(); },
            [&](QWidget *passwort) {
                bild(passwort, "15_Passwort");
                // Ok with nothing typed into the dialog.
                kind<QAbstractButton>(passwort, "OKBtn")->click();
            });
        // Only a ticked box is clicked. The click at x=8 hits the box at its left edge, and each
        // box must be unticked afterwards.
        for (const char *name : {"DBCheckBoxTermine", "DBChkBoxTerminverwaltungZeigen"})
            if (auto *box = kind<QCheckBox>(einstellungen, name); box && box->isChecked()) {
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
                pruefen(!box->isChecked(),
                        QStringLiteral("%1 bleibt angekreuzt").arg(QString::fromLatin1(name)));
            }
        bild(einstellungen, "15_Einstellungen_Rechte");
        const int vorher = meldungen.texte.size();
        // Among the messages raised by the save, one must contain "gespeichert".
        kind<QAbstractButton>(einstellungen, "TBitBtnSpeichern")->click();
        pruefen(meldungen.texte.mid(vorher).join(QString()).contains(QStringLiteral("gespeichert")),
                QStringLiteral("Speichern: %1").arg(meldungen.texte.mid(vorher).join(" // ")));
        rundgang::FensterSchliessen(einstellungen);
    });
}

// After the restart: the appointments command follows the workstation's
// flag, the evaluations the kilometre mode, the status shows number and count.
int NachNeustart()
{
    fleet::THauptFormular &haupt = *fleet::HauptFormular;
    // Runs in the second process, which checks what the first one stored.
    haupt.show();
    haupt.activateWindow();
    QTest::qWait(150);
    auto *termine = haupt.findChild<QAction *>(QStringLiteral("Terminverwaltung1"));
    // The appointments command must be disabled, because the previous run switched it off.
    pruefen(termine && !termine->isEnabled(), QStringLiteral("Terminverwaltung frei, obwohl abgeschaltet"));
    bild(&haupt, "16_Neustart_Hauptfenster");
    // The evaluations menu is checked once more after the restart.
    MenueAnsehen("17_Neustart_Menue_Auswertungen");
    std::printf("%d Fehler nach dem Neustart\n", fehler);
    haupt.close();
    // Exit code 0 only if every check in this process passed.
    return fehler == 0 ? 0 : 1;
}

// The order matters. The vehicles come first, because the booking needs a second vehicle.
// FuhrparkErgaenzen comes before the evaluations that read its rows. The rights come last, because
// their effect is checked only after the restart.
int Durchgehen()
{
    fleet::THauptFormular &haupt = *fleet::HauptFormular;
    haupt.show();
    haupt.activateWindow();
    QTest::qWait(100);
    Meldungen meldungen;
    // Created before the first step and kept until the return, so that `meldungen` is in place for
    // every step below.
    ui::ScopedSeam<ui::Messages> seam(meldungen);
    bild(&haupt, "00_Erster_Start");
    FahrzeugeEintippen(meldungen);
    MenueAnsehen("02_Menue_Auswertungen");
    BuchungEintippen(meldungen);
    TourEintippen(meldungen);
    BriefSchreiben();
    FuhrparkErgaenzen();
    MonatsauswertungenSpeichern(meldungen);
    FuhrparkKostenAnsehen();
    MandantAendern();
    DesignerAnsehen();
    TermineAbschalten(meldungen);
    // Every message seen is printed, whether or not a check failed.
    std::printf("%d Meldungen:\n", int(meldungen.texte.size()));
    for (const QString &t : meldungen.texte)
        std::printf("  %s\n", qPrintable(t));
    std::printf("%d Fehler\n", fehler);
    haupt.close();
    return fehler == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // A first start in a directory of its own; the restart (a second process
    // of this program, "--neustart") uses the same.
    const bool neustart = argc > 1 && qstrcmp(argv[1], "--neustart") == 0;
    QTemporaryDir heim;
    // Only the first process prepares a first start. The restart, started below as a child, does
    // not repeat it.
    if (!neustart)
        rundgang::ErsterStartIn(heim);
    ui::Application app(argc, argv);
    ui::Application::setApplicationName(QStringLiteral("karvenfp"));
    ui::startGerman();
    // The picture directory follows the mode switch: `prog <dir>` or `prog --neustart <dir>`.
    const int bildArgument = neustart ? 2 : 1;
    // The program makes its own directory current; the pictures' stays.
    bilder =
        argc > bildArgument ? QDir(QString::fromLocal8Bit(argv[bildArgument])).absolutePath() : QString();
    if (!bilder.isEmpty())
        QDir().mkpath(bilder);
    // The second process only runs the after-restart checks. Without a main window it returns 1.
    if (neustart)
        return fleet::ProgrammAusfuehren([] { return fleet::HauptFormular ? NachNeustart() : 1; });
    // The first process walks through every step, then starts itself again with "--neustart" and
    // the picture directory.
    const int erster = fleet::ProgrammAusfuehren([] { return fleet::HauptFormular ? Durchgehen() : 1; });
    QStringList argumente{QStringLiteral("--neustart")};
    if (!bilder.isEmpty())
        argumente << bilder;
    QProcess zweiter;
    // The child's output goes straight to this process's output, so its FEHLER lines show up in
    // the same log.
    zweiter.setProcessChannelMode(QProcess::ForwardedChannels);
    zweiter.start(QCoreApplication::applicationFilePath(), argumente);
    // The child gets up to 120000 ms, i.e. two minutes. A timeout, a crash or a nonzero exit code
    // each count as a failure.
    const bool zweiterGut = zweiter.waitForFinished(120000) && zweiter.exitStatus() == QProcess::NormalExit &&
                            zweiter.exitCode() == 0;
    if (!zweiterGut)
        std::fprintf(stderr, "FEHLER nach dem Neustart\n");
    // The run passes only when both processes passed.
    return erster == 0 && zweiterGut ? 0 : 1;
}
