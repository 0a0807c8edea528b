// Two workstations on one data directory, each a program of its own with its
// main window: A saves a vehicle's info while B still shows the old text; B's
// first keystroke in the field finds the stored row, shows it, says so once,
// and B's save keeps A's change. Given a directory it keeps a picture of each
// step: fleet_program_two_workstations_test <dir>.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

#include "daten/DataModule1.h"
#include "dbe/Field.h"
#include "formulare/HauptFormular.h"
#include "ui/Application.h"
#include "ui/StartUp.h"

#include "programm_rundgang.h"

namespace fleet {
// The program's own start (fleet/main.cpp).
int ProgrammAusfuehren(const std::function<int()> &mitHauptfenster);
} // namespace fleet

namespace {

const QString kMeldung =
    QStringLiteral("Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz geändert. "
                   "Die aktuellen Werte werden angezeigt.");
QString bilder;
QString treffpunkt; // where the two programs leave word for each other
int fehler = 0;

void pruefen(bool gut, const QString &was)
{
    if (gut)
        return;
    ++fehler;
    std::fprintf(stderr, "FEHLER %s\n", qPrintable(was));
}

void bild(QWidget *w, const QString &name)
{
    if (!bilder.isEmpty() && w)
        w->grab().save(QDir(bilder).filePath(name + QStringLiteral(".png")));
}

void sagen(const char *wort)
{
    QFile f(QDir(treffpunkt).filePath(QString::fromLatin1(wort)));
    pruefen(f.open(QIODevice::WriteOnly), QStringLiteral("kein Treffpunkt"));
}

bool abwarten(const char *wort)
{
    const QString pfad = QDir(treffpunkt).filePath(QString::fromLatin1(wort));
    for (int i = 0; i < 3000 && !QFile::exists(pfad); ++i)
        QTest::qWait(10);
    pruefen(QFile::exists(pfad), QStringLiteral("kein Wort '%1' vom anderen Arbeitsplatz").arg(wort));
    return QFile::exists(pfad);
}

template <class T = QWidget> T *kind(const char *name)
{
    T *w = fleet::HauptFormular->findChild<T *>(QString::fromLatin1(name));
    pruefen(w, QStringLiteral("%1 nicht gefunden").arg(QString::fromLatin1(name)));
    return w;
}

void klicken(const char *knopf)
{
    if (auto *k = kind<QAbstractButton>(knopf))
        k->click();
    QTest::qWait(20);
}

// A click into the info field where its text ends, then the keys.
void infoTippen(const QString &text)
{
    auto *feld = kind<QLineEdit>("EditInfo");
    if (!feld)
        return;
    QApplication::setActiveWindow(feld->window());
    QTest::mouseClick(feld, Qt::LeftButton, {}, QPoint(feld->width() - 4, feld->height() / 2));
    QTest::keyClick(feld, Qt::Key_End);
    rundgang::Tasten(feld, text);
}

QString gezeigt()
{
    auto *feld = kind<QLineEdit>("EditInfo");
    return feld ? feld->text() : QString();
}

QString gespeichert()
{
    dbe::TTable &t = fleet::DataModule1->TTblMain;
    t.Refresh();
    return t.FieldByName(QStringLiteral("Info"))->AsString();
}

void aendernEin()
{
    QApplication::setActiveWindow(fleet::HauptFormular);
    QTest::keyClick(fleet::HauptFormular, Qt::Key_F9);
    QTest::qWait(20);
}

// Workstation A: makes the vehicle, starts B, and changes the info while B shows it.
int ArbeitsplatzA()
{
    fleet::THauptFormular &haupt = *fleet::HauptFormular;
    haupt.show();
    QTest::qWait(50);
    rundgang::VorsichtigeMeldungen meldungen;
    ui::ScopedSeam<ui::Messages> seam(meldungen);
    aendernEin();
    klicken("nbInsert");
    if (auto *nr = kind<QLineEdit>("EditKfzNr"))
        rundgang::Tasten(nr, QStringLiteral("B-AB 12"));
    infoTippen(QStringLiteral("Kühlkoffer"));
    klicken("nbPost");
    pruefen(gespeichert() == QStringLiteral("Kühlkoffer"), QStringLiteral("A: nicht gespeichert"));

    QStringList argumente{QStringLiteral("--zweiter"), treffpunkt};
    if (!bilder.isEmpty())
        argumente << bilder;
    QProcess b;
    b.setProcessChannelMode(QProcess::ForwardedChannels);
    b.start(QCoreApplication::applicationFilePath(), argumente);
    if (abwarten("b_zeigt")) {
        infoTippen(QStringLiteral(" mit Ladebordwand"));
        klicken("nbPost");
        pruefen(gespeichert() == QStringLiteral("Kühlkoffer mit Ladebordwand"),
                QStringLiteral("A: gespeichert '%1'").arg(gespeichert()));
        bild(&haupt, QStringLiteral("A_1_gespeichert"));
        sagen("a_gespeichert");
    }
    const bool bGut = b.waitForFinished(60000) && b.exitStatus() == QProcess::NormalExit && b.exitCode() == 0;
    pruefen(bGut, QStringLiteral("Arbeitsplatz B endete mit Fehlern"));
    // B's save kept A's change.
    pruefen(gespeichert() == QStringLiteral("Kühlkoffer mit Ladebordwand, B"),
            QStringLiteral("nach B gespeichert: '%1'").arg(gespeichert()));
    bild(&haupt, QStringLiteral("A_2_nach_B"));
    pruefen(meldungen.texte.isEmpty(), QStringLiteral("A: Meldungen %1").arg(meldungen.texte.join(" // ")));
    haupt.close();
    return fehler == 0 ? 0 : 1;
}

// Workstation B: shows the vehicle, then types into its info after A saved it.
int ArbeitsplatzB()
{
    fleet::THauptFormular &haupt = *fleet::HauptFormular;
    haupt.show();
    QTest::qWait(50);
    aendernEin();
    pruefen(gezeigt() == QStringLiteral("Kühlkoffer"), QStringLiteral("B zeigt '%1'").arg(gezeigt()));
    bild(&haupt, QStringLiteral("B_1_zeigt_alt"));
    sagen("b_zeigt");
    if (!abwarten("a_gespeichert"))
        return 1;
    // The program's own message box, as the user sees it: pictured, then answered.
    QStringList boxen;
    QTimer wache;
    QObject::connect(&wache, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        boxen << box->text();
        bild(box, QStringLiteral("B_2_Meldung"));
        box->accept();
        // The window system gives the focus back to the field the user typed in.
        QApplication::setActiveWindow(&haupt);
        if (auto *feld = kind<QLineEdit>("EditInfo"))
            feld->setFocus();
    });
    wache.start(20);
    infoTippen(QStringLiteral(", B"));
    wache.stop();
    pruefen(boxen == QStringList{kMeldung}, QStringLiteral("B: Meldungen %1").arg(boxen.join(" // ")));
    // The first key (the comma) met A's text and was not taken on the old one; the rest was.
    pruefen(gezeigt() == QStringLiteral("Kühlkoffer mit Ladebordwand B"),
            QStringLiteral("B zeigt nach dem Tippen '%1'").arg(gezeigt()));
    bild(&haupt, QStringLiteral("B_3_getippt"));
    // The user puts the comma back and saves.
    if (auto *feld = kind<QLineEdit>("EditInfo")) {
        QTest::keyClick(feld, Qt::Key_Backspace);
        QTest::keyClick(feld, Qt::Key_Backspace);
        rundgang::Tasten(feld, QStringLiteral(", B"));
    }
    klicken("nbPost");
    pruefen(gespeichert() == QStringLiteral("Kühlkoffer mit Ladebordwand, B"),
            QStringLiteral("B: gespeichert '%1'").arg(gespeichert()));
    bild(&haupt, QStringLiteral("B_4_gespeichert"));
    haupt.close();
    return fehler == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // A first start in a directory of its own; B ("--zweiter <treffpunkt>")
    // inherits A's environment and so its data directory.
    const bool zweiter = argc > 2 && qstrcmp(argv[1], "--zweiter") == 0;
    QTemporaryDir heim;
    if (!zweiter)
        rundgang::ErsterStartIn(heim);
    ui::Application app(argc, argv);
    ui::Application::setApplicationName(QStringLiteral("karvenfp"));
    ui::startGerman();
    treffpunkt = zweiter ? QString::fromLocal8Bit(argv[2]) : heim.path();
    const int bildArgument = zweiter ? 3 : 1;
    bilder =
        argc > bildArgument ? QDir(QString::fromLocal8Bit(argv[bildArgument])).absolutePath() : QString();
    if (!bilder.isEmpty())
        QDir().mkpath(bilder);
    const int ergebnis = fleet::ProgrammAusfuehren(
        [zweiter] { return fleet::HauptFormular ? (zweiter ? ArbeitsplatzB() : ArbeitsplatzA()) : 1; });
    std::printf("%s: %d Fehler\n", zweiter ? "B" : "A", fehler);
    return ergebnis;
}
