#include "walk_child.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "base/DateTime.h"
#include "daten/DataModule1.h"
#include "dbe/Session.h"
#include "formulare/HauptFormular.h"
#include "formulare/MonatsauswertungAlleFahrzeugeFormular.h"
#include "formulare/seiten/Diagramme.h"
#include "pdf_floor.h"
#include "process_usage.h"
#include "programm_rundgang.h"
#include "reportengine/paint/PagePainter.h"
#include "reportengine/windows/PreviewWindow.h"
#include "ui/Application.h"
#include "ui/Clock.h"
#include "ui/DatePicker.h"
#include "ui/FormBase.h"
#include "ui/Hourglass.h"
#include "ui/PageControl.h"
#include "ui/PrintModule.h"
#include "ui/RadioGroup.h"
#include "ui/Seam.h"
#include "ui/StartUp.h"

namespace fleet {
// The program's own start (fleet/main.cpp).
int ProgrammAusfuehren(const std::function<int()> &mitHauptfenster);
} // namespace fleet

namespace {

long peakKb()
{
    return static_cast<long>(testsupport::peakMegabytes() * 1024);
}

// The step has reported: the process goes without tearing the program down, but closes the
// storage first, as a program that ends does, so that the next step's start finds it closed (not
// left by a crash, which has the next start check every page of it).
[[noreturn]] void leave()
{
    std::fflush(stdout);
    try {
        dbe::TSession::Default().Close();
    } catch (...) {
    }
    std::_Exit(0);
}

// Mid-December of the generated data's last year: every evaluation's default
// period (this month, this year) holds data.
class FixedClock : public ui::Clock {
public:
    base::TDateTime now() const override { return base::encodeDate(2024, 12, 16) + 10.0 / 24; }
};

fleet::THauptFormular &haupt()
{
    return *fleet::HauptFormular;
}

// What a step reports beside its windows (the state it left), when set.
std::function<QString()> &zusatz()
{
    static std::function<QString()> z;
    return z;
}

// Buttons and choices inside an opened window or page that lead to its
// result; pressed after the window is there, each timed as a step of its own.
struct Folgeschritt {
    const char *ziel; // object name
    int eintrag;      // the item of a radio group, -1 for a button
    const char *text;
};
constexpr Folgeschritt kFolgeschritte[] = {
    {"TBtnMonatsauswertungBerechnen", -1, "Berechnen"},
    {"BtnBerechnen", -1, "Berechnen"},
    {"RadioGrpDispoFahrzeuge", 1, "Alle Fahrzeuge"},
};

QString schnitt(const QString &text)
{
    return QString(text).remove(QLatin1Char('&')).simplified();
}

// Times one step: from its trigger to the first moment the program is idle
// (two polls in a row with nothing run between them, by the CPU time) with no hourglass, no
// running progress bar and, where the step opened windows, those painted.
class Schritt : public QObject {
public:
    using Weiter = std::function<void(const QWidgetList &geoeffnet)>;

    static void messen(const QString &text, std::function<void()> ausloesen, Weiter weiter,
                       bool melden = true)
    {
        if (melden) {
            std::printf("beginne\t%s\n", qPrintable(text));
            std::fflush(stdout);
        }
        new Schritt(text, std::move(ausloesen), std::move(weiter), melden);
    }

    double wand = 0, cpu = 0;

private:
    Schritt(QString text, std::function<void()> ausloesen, Weiter weiter, bool melden)
        : text_(std::move(text)), weiter_(std::move(weiter)), melden_(melden)
    {
        vorher_ = rundgang::SichtbareFenster(&haupt());
        connect(&takt_, &QTimer::timeout, this, [this] { pruefen(); });
        takt_.start(2);
        uhr_.start();
        cpu0_ = testsupport::cpuSeconds();
        beginn() = {uhr_, cpu0_};
        // Under callgrind (--instr-atstart=no) only the timed steps are counted.
        if (melden_)
            CALLGRIND_START_INSTRUMENTATION;
        QTimer::singleShot(0, this, [this, ausloesen = std::move(ausloesen)] {
            ausloesen();
            zurueck_ = true;
        });
    }

    QWidgetList geoeffnet() const
    {
        QWidgetList neu;
        for (QWidget *w : rundgang::SichtbareFenster(&haupt()))
            if (!vorher_.contains(w))
                neu << w;
        return neu;
    }

    static bool laeuft(const QWidget *fenster)
    {
        for (const QProgressBar *p : fenster->findChildren<QProgressBar *>())
            if (p->isVisible() && p->value() > p->minimum() && p->value() < p->maximum())
                return true;
        return false;
    }

    // A dialog of its own (not a form) the step opened waits for the user,
    // whatever hourglass the step holds while it asks.
    static bool wartetAufNutzer(const QWidgetList &neu)
    {
        QWidget *modal = QApplication::activeModalWidget();
        return modal && neu.contains(modal) && !qobject_cast<ui::FormBase *>(modal) && !laeuft(modal);
    }

    // A print preview that opens with its first page while the run lays out the others: the
    // user sees page 1 as soon as the window shows it; the rest is timed on its own.
    tb::PreviewWindow *vorschauMitSeite() const
    {
        for (QWidget *w : geoeffnet())
            if (auto *vorschau = qobject_cast<tb::PreviewWindow *>(w);
                vorschau && vorschau->isVisible() && vorschau->pageCount() > 0)
                return vorschau;
        return nullptr;
    }

    bool bereit() const
    {
        const QWidgetList neu = geoeffnet();
        if ((ui::hourglassDepth() > 0 || QApplication::overrideCursor()) && !wartetAufNutzer(neu))
            return false;
        if (!zurueck_ && neu.isEmpty())
            return false;
        if (laeuft(&haupt()))
            return false;
        for (const QWidget *w : neu)
            if (laeuft(w))
                return false;
        return true;
    }

    void pruefen()
    {
        if (fertig_)
            return;
        const qint64 jetzt = uhr_.nsecsElapsed();
        if (vorschauMitSeite()) {
            // Its paint belongs to the step.
            QCoreApplication::sendPostedEvents();
            wand = uhr_.nsecsElapsed() / 1e9;
            cpu = testsupport::cpuSeconds() - cpu0_;
            fertig_ = true;
            takt_.stop();
            abschliessen();
            return;
        }
        if (!bereit()) {
            ruhig_ = false;
            if (qEnvironmentVariableIsSet("FLEET_WALK_TRACE"))
                std::fprintf(stderr, "busy: hourglass %d, cursor %d, new windows %lld, modal %s\n",
                             ui::hourglassDepth(), QApplication::overrideCursor() != nullptr,
                             static_cast<long long>(geoeffnet().size()),
                             QApplication::activeModalWidget()
                                 ? QApplication::activeModalWidget()->metaObject()->className()
                                 : "-");
            return;
        }
        // Work that ran between the two polls (a handler the window's activation posted, say)
        // belongs to the step too: the quiet poll is then the next one.
        const bool nichtsGelaufen = testsupport::cpuSeconds() - cpu0_ - cpu < 0.002;
        if (ruhig_ && jetzt - letzte_ < 20'000'000 && nichtsGelaufen) {
            fertig_ = true;
            takt_.stop();
            abschliessen();
            return;
        }
        // Paints and other posted work belong to the step.
        QCoreApplication::sendPostedEvents();
        wand = uhr_.nsecsElapsed() / 1e9;
        cpu = testsupport::cpuSeconds() - cpu0_;
        ruhig_ = true;
        letzte_ = uhr_.nsecsElapsed();
    }

    // With FLEET_WALK_BILDER naming a folder, the step's new windows (else the active one) are
    // saved there as PNG after the step is timed: to look at what the user sees at fleet size.
    void bilderSichern(const QWidgetList &neu) const
    {
        const QString ordner = qEnvironmentVariable("FLEET_WALK_BILDER");
        if (ordner.isEmpty())
            return;
        QWidgetList fenster = neu;
        if (fenster.isEmpty() && QApplication::activeWindow())
            fenster << QApplication::activeWindow();
        QString name = text_;
        name.replace(QRegularExpression(QStringLiteral("[^\\w.() -]+"),
                                        QRegularExpression::UseUnicodePropertiesOption),
                     QStringLiteral("_"));
        for (qsizetype i = 0; i < fenster.size(); ++i)
            fenster[i]->grab().save(QDir(ordner).filePath(
                name + (i > 0 ? QStringLiteral("-%1").arg(i) : QString()) + QStringLiteral(".png")));
    }

    void abschliessen()
    {
        if (melden_)
            CALLGRIND_STOP_INSTRUMENTATION;
        const QWidgetList neu = geoeffnet();
        if (melden_) {
            QStringList titel;
            for (const QWidget *w : neu)
                titel << (w->windowTitle().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                     : w->windowTitle());
            if (zusatz())
                titel << zusatz()();
            std::printf("ergebnis\t%s\t%.6f\t%.6f\t%ld\t%s\n", qPrintable(text_), wand, cpu, peakKb(),
                        qPrintable(titel.join(QStringLiteral(", "))));
            std::fflush(stdout);
            bilderSichern(neu);
        }
        // What follows runs outside this poll (it may open a loop of its own).
        QTimer::singleShot(0, [weiter = weiter_, neu, wand = wand, cpu = cpu] {
            zuletzt() = {wand, cpu};
            weiter(neu);
        });
        deleteLater();
    }

public:
    struct Zeiten {
        double wand = 0, cpu = 0;
    };
    struct Beginn {
        QElapsedTimer uhr;
        double cpu0 = 0;
    };
    // When the step begun last was triggered.
    static Beginn &beginn()
    {
        static Beginn b;
        return b;
    }
    // The times of the step finished last.
    static Zeiten &zuletzt()
    {
        static Zeiten z;
        return z;
    }

private:
    QString text_;
    Weiter weiter_;
    bool melden_;
    QWidgetList vorher_;
    QTimer takt_;
    QElapsedTimer uhr_;
    double cpu0_ = 0;
    bool zurueck_ = false, fertig_ = false, ruhig_ = false;
    qint64 letzte_ = 0;
};

// The engine's PDF of a preview's pages, as its own "save as PDF" writes it,
// and the plain floor of the same pages (read beforehand, not timed).
void vorschauDrucken(const QString &text, tb::PreviewWindow &vorschau)
{
    QTemporaryDir ordner;
    const QString pdfText = text + QStringLiteral(" → PDF");
    std::printf("beginne\t%s\n", qPrintable(pdfText));
    std::fflush(stdout);
    tb::PreviewPages &seiten = vorschau.pages();
    QElapsedTimer uhr;
    uhr.start();
    const double cpu0 = testsupport::cpuSeconds();
    if (const tb::Page *erste = seiten.page(0))
        tb::PagePainter::writePdf(
            ordner.filePath(QStringLiteral("vorschau.pdf")), seiten.count(),
            [&seiten](int i) { return seiten.page(i); },
            tb::PagePainter::documentTitle(erste, seiten.projectFile()),
            tb::PagePainter::documentAuthor(erste));
    const double cpu = testsupport::cpuSeconds() - cpu0, wand = uhr.nsecsElapsed() / 1e9;
    std::printf("ergebnis\t%s\t%.6f\t%.6f\t%ld\t%d Seiten\n", qPrintable(pdfText), wand, cpu, peakKb(),
                seiten.count());
    std::vector<tb::Page> kopie;
    for (int i = 0; i < seiten.count(); ++i)
        if (const tb::Page *seite = seiten.page(i))
            kopie.push_back(*seite);
    const double boden = PdfFloorCpuSeconds(kopie, ordner.filePath(QStringLiteral("boden.pdf")));
    std::printf("boden\t%s\t%.6f\tdieselben %d Seiten, QPdfWriter mit drawText, drawLine, fillRect\n",
                qPrintable(pdfText), boden, seiten.count());
    std::fflush(stdout);
    // With FLEET_WALK_BILDER the two files are kept beside the pictures, to look at them.
    if (const QString bilder = qEnvironmentVariable("FLEET_WALK_BILDER"); !bilder.isEmpty())
        for (const char *name : {"vorschau.pdf", "boden.pdf"})
            QFile::copy(ordner.filePath(QString::fromLatin1(name)),
                        QDir(bilder).filePath(QString::fromLatin1(name)));
}

// The free-vehicles list for one day the dispatch page shows ("Tag"): a day of the generated data on
// which a third of the vehicles have a booking (the list shows the other two thirds).
constexpr int kFreiTagJahr = 2024, kFreiTagMonat = 12, kFreiTagTag = 9;
const char *const kFreiTagText = "Disposition / Freie Fahrzg.. (BtnFreieFahrzeuge) an einem Tag (09.12.2024)";

// The dispatch page's bookings of all periods, for all vehicles and for the vehicles of one group
// (Bearbeiten > Filter > Gruppe of the current vehicle, untimed before).
const char *const kDispoAlleText = "Disposition / Zeitraum Alle, Alle Fahrzeuge";
const char *const kDispoFilterText = "Disposition / Zeitraum Alle, Filter (Gruppe)";
// The all-vehicle month with Escape pressed while its rows are written: half way, and at the end
// (the key waits while the last rows go in). The step reports what the form shows after it.
const char *const kAbbruchMitteText =
    "Monatsauswertg. / Alle Fahrzeuge.. → Berechnen, Escape nach der Hälfte";
const char *const kAbbruchEndeText = "Monatsauswertg. / Alle Fahrzeuge.. → Berechnen, Escape am Ende";

// Where a print asks for its options, the print goes on: to a PDF file where
// the dialog offers the printers, else (a preview) as it stands.
bool druckoptionenBestaetigen(QWidget *dialog)
{
    static QTemporaryDir ordner;
    if (auto *drucker = dialog->findChild<QComboBox *>(QStringLiteral("Drucker"))) {
        drucker->setCurrentIndex(drucker->findText(QStringLiteral("PDF-Datei")));
        if (auto *datei = dialog->findChild<QLineEdit *>(QStringLiteral("PdfDatei")))
            datei->setText(ordner.filePath(QStringLiteral("ausdruck.pdf")));
    }
    auto *ok = dialog->findChild<QAbstractButton *>(QStringLiteral("OK"));
    if (ok)
        ok->click();
    return ok != nullptr;
}

// The rows of the free-vehicles list, one tab-separated line each, and the tour evaluation's four
// sums, one line, into the file FLEET_WALK_ZEILEN names (untimed): to compare them with the floor's.
void listeSchreiben(const QWidgetList &geoeffnet)
{
    const QString pfad = qEnvironmentVariable("FLEET_WALK_ZEILEN");
    if (pfad.isEmpty())
        return;
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    for (QWidget *w : geoeffnet) {
        QStringList summen;
        for (const char *name :
             {"TLblSummeTouren", "TLblSummeTourenKm", "LblSummeErtraege", "LblSummeKosten"})
            if (auto *summe = w->findChild<QLabel *>(QString::fromLatin1(name)))
                summen << summe->text();
        if (!summen.isEmpty())
            datei.write((summen.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
    }
    for (QWidget *w : geoeffnet)
        if (auto *gitter = w->findChild<QTableWidget *>(QStringLiteral("StrGridFreieFahrzeuge")))
            for (int r = 0; r < gitter->rowCount(); ++r) {
                QStringList zellen;
                for (int c = 0; c < gitter->columnCount(); ++c)
                    zellen << (gitter->item(r, c) ? gitter->item(r, c)->text() : QString());
                datei.write((zellen.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
            }
}

// The steps that follow one in the windows it opened (or, a page's choices,
// on the page it shows).
void folgen(const QString &text, const QWidgetList &geoeffnet, QWidget *seite)
{
    if (text == QString::fromUtf8(kFreiTagText)) {
        listeSchreiben(geoeffnet);
        leave();
    }
    if (text.endsWith(QStringLiteral("Auswertungen > Touren")))
        listeSchreiben(geoeffnet);
    for (QWidget *ort : geoeffnet)
        if (auto *vorschau = qobject_cast<tb::PreviewWindow *>(ort)) {
            if (!vorschau->running()) {
                vorschauDrucken(text, *vorschau);
                leave();
            }
            // The run goes on laying out the other pages; their end is timed from the same
            // trigger, and the PDF is written from the finished preview.
            const QString alleText = text + QStringLiteral(" (alle Seiten aufbereitet)");
            std::printf("beginne\t%s\n", qPrintable(alleText));
            std::fflush(stdout);
            QObject::connect(vorschau, &tb::PreviewWindow::runFinished, vorschau, [text, alleText, vorschau] {
                const Schritt::Beginn &b = Schritt::beginn();
                std::printf("ergebnis\t%s\t%.6f\t%.6f\t%ld\t%d Seiten\n", qPrintable(alleText),
                            b.uhr.nsecsElapsed() / 1e9, testsupport::cpuSeconds() - b.cpu0, peakKb(),
                            vorschau->pageCount());
                std::fflush(stdout);
                // Printed once the window waits for the user again.
                QTimer::singleShot(0, vorschau, [text, vorschau] {
                    vorschauDrucken(text, *vorschau);
                    leave();
                });
            });
            return;
        }
    for (QWidget *ort : geoeffnet)
        if (ort->objectName() == QLatin1String("TbPrintOptionsDialog")) {
            const QString folgeText = text + QStringLiteral(" → OK");
            Schritt::messen(
                folgeText, [ort] { druckoptionenBestaetigen(ort); },
                [folgeText](const QWidgetList &neu) { folgen(folgeText, neu, nullptr); });
            return;
        }
    QWidgetList orte = geoeffnet;
    if (seite)
        orte << seite;
    for (const Folgeschritt &f : kFolgeschritte)
        for (QWidget *ort : orte) {
            QWidget *ziel = ort->findChild<QWidget *>(QString::fromLatin1(f.ziel));
            // On a page only its choices follow; its buttons are steps of their own.
            if (!ziel || !ziel->isVisible() || !ziel->isEnabled() || (ort == seite && f.eintrag < 0))
                continue;
            const QString folgeText = text + QStringLiteral(" → ") + QString::fromUtf8(f.text);
            Schritt::messen(
                folgeText,
                [ziel, f] {
                    if (auto *gruppe = qobject_cast<ui::RadioGroup *>(ziel))
                        gruppe->setItemIndex(f.eintrag);
                    else if (auto *knopf = qobject_cast<QAbstractButton *>(ziel))
                        knopf->click();
                },
                [folgeText](const QWidgetList &neu) { folgen(folgeText, neu, nullptr); });
            return;
        }
    leave();
}

// One step of the walk, by its id.
struct Punkt {
    QString id, text;
    bool aendern = false;              // taken with editing switched on
    int seite = -1;                    // the page it is taken on
    std::function<void()> vorbereiten; // on that page, untimed, before the trigger
    std::function<void()> ausloesen;
};

// The dispatch page (its tab), -1 when there is none.
int dispoSeite(ui::PageControl *pc)
{
    for (int i = 0; pc && i < pc->tabBar()->count(); ++i)
        if (schnitt(pc->tabBar()->tabText(i)) == QLatin1String("Disposition"))
            return i;
    return -1;
}
ui::PageControl *seiten()
{
    return haupt().findChild<ui::PageControl *>();
}

// The monthly evaluation page (with the button of the all-vehicle month), -1 when there is none.
int monatsSeite(ui::PageControl *pc)
{
    for (int i = 0; pc && i < pc->tabBar()->count(); ++i)
        if (schnitt(pc->tabBar()->tabText(i)) == QLatin1String("Monatsauswertg."))
            return i;
    return -1;
}

// Escape pressed while the all-vehicle month writes its rows, once `anteil` of them are written:
// half way, or (anteil 1) at the last row, after the run's last look at the input. The key event
// waits for the run's next look, or for its end, as a key the user presses does.
void escapeBei(QWidget *form, double anteil)
{
    auto *monat = dynamic_cast<fleet::TMonatsauswertungAlleFahrzeugeFormular *>(form);
    if (!monat)
        return;
    // With FLEET_WALK_BILDER the form is saved as the user sees it while the run goes: at the bar's
    // first move and when Escape is pressed.
    const auto bild = [form](const char *wann) {
        if (const QString ordner = qEnvironmentVariable("FLEET_WALK_BILDER"); !ordner.isEmpty())
            form->grab().save(QDir(ordner).filePath(QStringLiteral("lauf-%1-%2.png")
                                                        .arg(QString::fromLatin1(wann))
                                                        .arg(QCoreApplication::applicationPid())));
    };
    auto gezeigt = std::make_shared<bool>(false);
    QObject::connect(monat->ProgBarMonatsauswertung, &QProgressBar::valueChanged, form, [=](int wert) {
        if (!*gezeigt && wert > 0) {
            *gezeigt = true;
            bild("beginn");
        }
    });
    const int bei = std::max(1, int(std::ceil(anteil * fleet::DataModule1->TTblMain.RecordCount())));
    auto zeilen = std::make_shared<int>(0);
    monat->TblMonatsauswertungAF.AfterPost = [=](dbe::TDataSet &) {
        if (++*zeilen != bei)
            return;
        bild("escape");
        QWidget *ziel = QApplication::focusWidget() ? QApplication::focusWidget() : form;
        QCoreApplication::postEvent(ziel, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QCoreApplication::postEvent(ziel, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
    };
    zusatz() = [form] {
        const auto *zeitraum = form->findChild<QLabel *>(QStringLiteral("LblAuswertungszeitraum"));
        const auto *gesamt = form->findChild<QLabel *>(QStringLiteral("LblSummeGesamtkosten"));
        return QStringLiteral("Formular %1; %2; Gesamtkosten %3")
            .arg(form->isVisible() ? QStringLiteral("offen") : QStringLiteral("geschlossen"),
                 zeitraum ? zeitraum->text() : QString(), gesamt ? gesamt->text() : QString());
    };
}

QAbstractButton *aendernKnopf()
{
    return haupt().findChild<QAbstractButton *>(QStringLiteral("nbGlobalEdit"));
}

bool beendet(const QString &pfad)
{
    return pfad.contains(QStringLiteral("Beenden"));
}

QList<QAbstractButton *> seitenKnoepfe(QWidget *seite)
{
    QList<QAbstractButton *> knoepfe;
    for (QAbstractButton *b : seite->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->isEnabled() && !b->inherits("QRadioButton") && !b->inherits("QCheckBox") &&
            !b->objectName().isEmpty())
            knoepfe << b;
    return knoepfe;
}

// Every step as the walk test takes them: the menu commands reading, editing
// switched on, the commands only editing enables, then every page with its
// buttons; and the vehicle move. Listing switches editing on and makes every
// page (a box that comes up is closed).
void auflisten()
{
    QTimer schliesser;
    QObject::connect(&schliesser, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            rundgang::FensterSchliessen(modal);
    });
    schliesser.start(5);
    const auto punkt = [](const QString &id, const QString &text) {
        std::printf("punkt\t%s\t%s\n", qPrintable(id), qPrintable(text));
    };
    const auto befehle = rundgang::MenueBefehle(*haupt().findChild<QMenuBar *>());
    QList<bool> genommen(befehle.size(), false);
    for (int i = 0; i < befehle.size(); ++i)
        if (!beendet(befehle[i].first) && befehle[i].second->isEnabled()) {
            genommen[i] = true;
            punkt(QStringLiteral("m:l:%1").arg(i), QStringLiteral("[Lesen] ") + befehle[i].first);
        }
    punkt(QStringLiteral("wechsel"), QStringLiteral("Fahrzeugwechsel mit Details (je Wechsel)"));
    if (QAbstractButton *aendern = aendernKnopf()) {
        punkt(QStringLiteral("aendern"), QStringLiteral("Ändern einschalten"));
        aendern->click();
        QApplication::processEvents();
    }
    for (int i = 0; i < befehle.size(); ++i)
        if (!genommen[i] && !beendet(befehle[i].first) && befehle[i].second->isEnabled())
            punkt(QStringLiteral("m:e:%1").arg(i), QStringLiteral("[Ändern] ") + befehle[i].first);
    ui::PageControl *pc = seiten();
    QTabBar *reiter = pc ? pc->tabBar() : nullptr;
    for (int i = 0; reiter && i < reiter->count(); ++i) {
        const QString name = schnitt(reiter->tabText(i));
        punkt(QStringLiteral("s:%1").arg(i), QStringLiteral("Seite ") + name);
        reiter->setCurrentIndex(i);
        QApplication::processEvents();
        for (QAbstractButton *b : seitenKnoepfe(pc->activePage()))
            punkt(QStringLiteral("k:%1:%2").arg(i).arg(b->objectName()),
                  name + QStringLiteral(" / ") + schnitt(b->text()) + QStringLiteral(" (") + b->objectName() +
                      QLatin1Char(')'));
    }
    if (dispoSeite(pc) >= 0) {
        punkt(QStringLiteral("frei-tag"), QString::fromUtf8(kFreiTagText));
        punkt(QStringLiteral("dispo-alle"), QString::fromUtf8(kDispoAlleText));
        punkt(QStringLiteral("dispo-filter"), QString::fromUtf8(kDispoFilterText));
    }
    if (monatsSeite(pc) >= 0) {
        punkt(QStringLiteral("abbruch-mitte"), QString::fromUtf8(kAbbruchMitteText));
        punkt(QStringLiteral("abbruch-ende"), QString::fromUtf8(kAbbruchEndeText));
    }
    leave();
}

// The step an id names, with what must be done before it.
bool punktFinden(const QString &id, Punkt &p)
{
    const QStringList teile = id.split(QLatin1Char(':'));
    p.id = id;
    if (teile[0] == QLatin1String("m") && teile.size() == 3) {
        const auto befehle = rundgang::MenueBefehle(*haupt().findChild<QMenuBar *>());
        const int i = teile[2].toInt();
        if (i < 0 || i >= befehle.size())
            return false;
        p.aendern = teile[1] == QLatin1String("e");
        p.text = (p.aendern ? QStringLiteral("[Ändern] ") : QStringLiteral("[Lesen] ")) + befehle[i].first;
        QAction *aktion = befehle[i].second;
        p.ausloesen = [aktion] { aktion->trigger(); };
        return true;
    }
    if (teile[0] == QLatin1String("aendern")) {
        p.text = QStringLiteral("Ändern einschalten");
        p.ausloesen = [] { aendernKnopf()->click(); };
        return aendernKnopf() != nullptr;
    }
    ui::PageControl *pc = seiten();
    if (teile[0] == QLatin1String("frei-tag")) {
        p.aendern = aendernKnopf() != nullptr;
        p.seite = dispoSeite(pc);
        p.text = QString::fromUtf8(kFreiTagText);
        p.vorbereiten = [pc] {
            QWidget *seite = pc->activePage();
            if (auto *tag = seite->findChild<ui::DatePicker *>(QStringLiteral("DateTimePckDisposition")))
                tag->setValue(base::encodeDate(kFreiTagJahr, kFreiTagMonat, kFreiTagTag));
            if (auto *sicht = seite->findChild<ui::RadioGroup *>(QStringLiteral("RadioGrpDispositionSicht")))
                sicht->setItemIndex(3);
        };
        p.ausloesen = [pc] {
            if (auto *b = pc->activePage()->findChild<QAbstractButton *>(QStringLiteral("BtnFreieFahrzeuge")))
                b->click();
        };
        return p.seite >= 0;
    }
    if (teile[0] == QLatin1String("dispo-alle") || teile[0] == QLatin1String("dispo-filter")) {
        const bool gefiltert = teile[0] == QLatin1String("dispo-filter");
        p.aendern = aendernKnopf() != nullptr;
        p.seite = dispoSeite(pc);
        p.text = QString::fromUtf8(gefiltert ? kDispoFilterText : kDispoAlleText);
        p.vorbereiten = [pc, gefiltert] {
            if (gefiltert)
                haupt().Gruppe1Click();
            if (auto *sicht =
                    pc->activePage()->findChild<ui::RadioGroup *>(QStringLiteral("RadioGrpDispositionSicht")))
                sicht->setItemIndex(0);
        };
        p.ausloesen = [pc, gefiltert] {
            if (auto *wahl =
                    pc->activePage()->findChild<ui::RadioGroup *>(QStringLiteral("RadioGrpDispoFahrzeuge")))
                wahl->setItemIndex(gefiltert ? 2 : 1);
        };
        return p.seite >= 0;
    }
    if (teile[0] == QLatin1String("abbruch-mitte") || teile[0] == QLatin1String("abbruch-ende")) {
        const double anteil = teile[0] == QLatin1String("abbruch-mitte") ? 0.5 : 1.0;
        p.aendern = aendernKnopf() != nullptr;
        p.seite = monatsSeite(pc);
        p.text = QString::fromUtf8(anteil < 1 ? kAbbruchMitteText : kAbbruchEndeText);
        // The form opens (modal) untimed; the calculation is the step.
        p.vorbereiten = [pc] {
            if (auto *b = pc->activePage()->findChild<QAbstractButton *>(
                    QStringLiteral("BtnMonatsauswertungAlleFahrzeuge")))
                b->click();
        };
        p.ausloesen = [anteil] {
            // The form may still be on its way up (its activation posted): it is waited for.
            QElapsedTimer warten;
            warten.start();
            while (warten.elapsed() < 5000) {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *b =
                            w->findChild<QAbstractButton *>(QStringLiteral("TBtnMonatsauswertungBerechnen"));
                        b && w->isVisible() && w->isActiveWindow()) {
                        escapeBei(w, anteil);
                        b->click();
                        return;
                    }
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            }
            std::fprintf(stderr, "the all-vehicle month did not open\n");
        };
        return p.seite >= 0;
    }
    if (!pc || (teile[0] != QLatin1String("s") && teile[0] != QLatin1String("k")) || teile.size() < 2)
        return false;
    p.aendern = aendernKnopf() != nullptr;
    const int i = teile[1].toInt();
    if (i < 0 || i >= pc->tabBar()->count())
        return false;
    const QString name = schnitt(pc->tabBar()->tabText(i));
    if (teile[0] == QLatin1String("s")) {
        p.text = QStringLiteral("Seite ") + name;
        p.ausloesen = [pc, i] { pc->tabBar()->setCurrentIndex(i); };
        return true;
    }
    p.seite = i;
    const QString objekt = teile.mid(2).join(QLatin1Char(':'));
    p.text = name + QStringLiteral(" / ") + objekt;
    p.ausloesen = [pc, objekt] {
        if (auto *b = pc->activePage()->findChild<QAbstractButton *>(objekt))
            b->click();
    };
    return true;
}

// The vehicle move: the main table one vehicle on, with every detail the
// main window follows it with, timed to idle; the mean of a series.
void wechseln(int rest, int anzahl, double wand, double cpu)
{
    if (rest == 0) {
        std::printf("ergebnis\tFahrzeugwechsel mit Details (je Wechsel)\t%.6f\t%.6f\t%ld\t%d Wechsel\n",
                    wand / anzahl, cpu / anzahl, peakKb(), anzahl);
        leave();
    }
    Schritt::messen(
        QString(), [] { fleet::DataModule1->TTblMain.Next(); },
        [rest, anzahl, wand, cpu](const QWidgetList &) {
            const Schritt::Zeiten z = Schritt::zuletzt();
            wechseln(rest - 1, anzahl, wand + z.wand, cpu + z.cpu);
        },
        false);
}

void ausfuehren(const QString &id, const QString &text)
{
    if (id == QLatin1String("wechsel")) {
        std::printf("beginne\tFahrzeugwechsel mit Details (je Wechsel)\n");
        std::fflush(stdout);
        wechseln(30, 30, 0, 0);
        return;
    }
    Punkt p;
    if (!punktFinden(id, p)) {
        std::fprintf(stderr, "unknown step %s\n", qPrintable(id));
        std::_Exit(3);
    }
    if (!text.isEmpty())
        p.text = text;
    // Editing and the page are set up first, untimed, each let settle.
    const auto messen = [p] {
        Schritt::messen(p.text, p.ausloesen, [p](const QWidgetList &neu) {
            ui::PageControl *pc = seiten();
            // A page's own choices follow the page, not each of its buttons.
            const bool seite = p.id.startsWith(QLatin1String("s:"));
            folgen(p.text, neu, seite && pc ? pc->activePage() : nullptr);
        });
    };
    const auto danach = [p, messen] {
        if (!p.vorbereiten)
            return messen();
        Schritt::messen(
            QString(), p.vorbereiten, [messen](const QWidgetList &) { messen(); }, false);
    };
    const auto seiteWaehlen = [p, danach] {
        if (p.seite < 0)
            return danach();
        Schritt::messen(
            QString(), [p] { seiten()->tabBar()->setCurrentIndex(p.seite); },
            [danach](const QWidgetList &) { danach(); }, false);
    };
    if (p.aendern)
        Schritt::messen(
            QString(), [] { aendernKnopf()->click(); },
            [seiteWaehlen](const QWidgetList &) { seiteWaehlen(); }, false);
    else
        seiteWaehlen();
}

} // namespace

int WalkChildMain(int argc, char **argv, const QString &step, const QString &text)
{
    QElapsedTimer seitStart;
    seitStart.start();
    ui::Application app(argc, argv);
    ui::Application::setApplicationName(QStringLiteral("karvenfp"));
    ui::startGerman();
    // The charts and printing from the module files the program loads, not the bench's folder.
    fleet::DiagrammModulPfadSetzen(QStringLiteral(KARVENFP_DIAGRAMM_MODUL));
    ui::setPrintModulePath(QStringLiteral(KARVENFP_DRUCK_MODUL));
    FixedClock uhr;
    ui::ScopedSeam<ui::Clock> uhrSeam(uhr);
    rundgang::VorsichtigeMeldungen meldungen;
    ui::ScopedSeam<ui::Messages> meldungenSeam(meldungen);
    return fleet::ProgrammAusfuehren([&] {
        if (!fleet::HauptFormular)
            return 1;
        // The start counts to the main window's first paint with the program idle.
        Schritt::messen(
            QString(), [] { haupt().show(); },
            [&](const QWidgetList &) {
                std::printf("start\t%.6f\t%.6f\t%ld\n", seitStart.nsecsElapsed() / 1e9,
                            testsupport::cpuSeconds(), peakKb());
                std::fflush(stdout);
                if (step == QLatin1String("liste"))
                    auflisten();
                else
                    ausfuehren(step, text);
            },
            false);
        return ui::Application::exec();
    });
}
