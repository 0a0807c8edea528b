// Pictures of every page of the main window, for looking at the layout:
//   fleet_core_main_window_pictures <directory> [width height]
#include <QDate>
#include <QDir>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

#include "base/DateTime.h"
#include "daten/Aliase.h"
#include "daten/DataModule1.h"
#include "daten/DataModuleFahrer.h"
#include "formulare/Copyright.h"
#include "formulare/FahrerStammdatenFormular.h"
#include "formulare/HauptFormular.h"
#include "formulare/HilfeFormular.h"
#include "formulare/Passwort.h"
#include "formulare/seiten/Diagramme.h"
#include "formulare/seiten/DispoSeite.h"
#include "formulare/seiten/MonatsauswertungSeite.h"
#include "formulare/seiten/MonatsuebersichtSeite.h"
#include "formulare/seiten/StammdatenSeite.h"
#include "formulare/seiten/TourenSeite.h"
#include "kern_umgebung.h"
#include "ui/Application.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/PageControl.h"
#include "ui/PopupMenu.h"
#include "ui/RadioGroup.h"
#include "ui/StartUp.h"

// Fills the Fuhrpark tables of a test session with rows for one vehicle: master data, tours,
// receipts, a month of costs and a year of saved months. It adds a second vehicle, bookings for
// both vehicles and two drivers. It then opens the main window over a data module on that session
// and saves PNG pictures: the dispatch page twice, two pages with an open popup menu, every main
// page, two pages at the window's minimum size, both charts drawn back from SVG, three small forms
// and each page of the driver form. It returns 0 without checking any picture.
int main(int argc, char **argv)
{
    // The application object is made before any widget or grab, and startGerman runs before any
    // form exists; the texts chosen further down, such as the month "März", are German.
    ui::Application app(argc, argv);
    ui::startGerman();
    // Without arguments the pictures go to a fixed directory under /tmp.
    const QString ziel = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/karvenfp_bilder");
    // Width and height are read only when both are given: with just a directory and a width the
    // default 1280×800 is kept, and atoi turns a non-numeric argument into 0.
    const QSize groesse = argc > 3 ? QSize(atoi(argv[2]), atoi(argv[3])) : QSize(1280, 800);
    // mkpath also makes missing parent directories and leaves an existing one as it is, so a
    // second run saves over the earlier pictures.
    QDir().mkpath(ziel);
    kerntest::Umgebung umgebung;
    auto &s = umgebung.session();
    using kerntest::zeileAnfuegen;
    // The one vehicle, M-KV 100, that every following tour, receipt, month and first booking
    // names; its Gruppe and Kostenstelle match the rows put into KfzGruppe.db and KfzStort.db
    // further down.
    zeileAnfuegen(s, fleet::kAliasFuhrpark, "KfzStamm.db",
                  {"KfzNr", "Info", "Gruppe", "Kostenstelle", "KfzMarke", "KfzKmStand", "HaftpflNettoBetrag",
                   "KaskoNettoBetrag", "Steuer", "AFA", "Schadstoff"},
                  {"M-KV 100", "Kundendienst", "Transporter", "Lager Nord", "Transit", 48200.0, 1850.0,
                   2400.0, 480.0, 9600.0, 158.0});
    // Six tours on 4 to 9 March 2024, named T-17 to T-22; each starts where the last one ended,
    // e.g. i = 2 runs from 48460 to 48690 km, and every tour counts 230 km.
    for (int i = 0; i < 6; ++i)
        zeileAnfuegen(s, fleet::kAliasFuhrpark, "KfzTour.db",
                      {"KfzNr", "Datum", "Tour", "FahrerName", "Kostenstelle", "AbfahrtKm", "AnkunftKm",
                       "GefahrenKm", "Bemerkungen"},
                      {"M-KV 100", base::encodeDate(2024, 3, 4 + i), QStringLiteral("T-%1").arg(17 + i),
                       QStringLiteral("Jürgen Müller-Lüdenscheidt"), "Lager Nord", 48000.0 + 230 * i,
                       48230.0 + 230 * i, 230.0,
                       QStringLiteral("Anlieferung Großmarkt Köln-Süd, Rampe %1").arg(i)});
    // Five receipts three days apart, on 5, 8, 11, 14 and 17 March 2024, numbered 4711 to 4715;
    // the repair cost grows with i, from 1234.56 up to 6172.80.
    for (int i = 0; i < 5; ++i)
        zeileAnfuegen(s, fleet::kAliasFuhrpark, "KfzVar.db",
                      {"KfzNr", "BelegDatum", "BelegNummer", "Benzin/Liter", "Benzin/Preis",
                       "ReparaturKosten", "Jahr", "Monat", "Bemerkungen"},
                      {"M-KV 100", base::encodeDate(2024, 3, 5 + 3 * i), QStringLiteral("47%1").arg(11 + i),
                       45.0 + i, 78.5 + i, 1234.56 * (i + 1), "2024", QStringLiteral("März"),
                       QStringLiteral("Bremsbeläge vorn erneuert, Prüfung Ölstand")});
    // A month of several kinds of cost for the evaluation (today's month), and
    // a year of saved months for the overview and its chart.
    const QDate heute = QDate::currentDate();
    // Each entry names the cost column that takes its amount, so the current month gets one
    // receipt for each kind of cost; the third value is written into the Mwst column.
    const std::tuple<const char *, double, double> kosten[] = {
        {"Benzin/Preis", 1234.56, 20000}, {"ReparaturKosten", 2480.00, 21000},
        {"WartungKosten", 389.90, 21500}, {"ReifenKosten", 1120.00, 22000},
        {"PflegeKosten", 74.50, 22400},   {"SonstigeKosten", 310.00, 22900}};
    // Receipt numbers count up from here: the six cost receipts get 101 to 106, and their day of
    // the month is 1 + number % 25, so days 2 to 7.
    int beleg = 100;
    for (const auto &[feld, betrag, km] : kosten) {
        ++beleg;
        // Only receipt 101 carries litres (812.4); the others write 0.0 there.
        zeileAnfuegen(s, fleet::kAliasFuhrpark, "KfzVar.db",
                      {"KfzNr", "BelegDatum", "BelegNummer", "Mwst", "Benzin/Liter", feld},
                      {"M-KV 100", base::encodeDate(heute.year(), heute.month(), 1 + beleg % 25),
                       QString::number(beleg), km, beleg == 101 ? 812.4 : 0.0, betrag});
    }
    // Twelve saved months of the previous year for the overview and its chart, with German month
    // names taken from QLocale.
    for (int m = 1; m <= 12; ++m, ++beleg) {
        // (m * 7) % 5 runs through 2, 4, 1, 3, 0 for months 1 to 5 and then repeats, so the total
        // moves between 3000 and 4600 in steps of 400; month 1 gets 3800, and its cost per km is
        // 3800 / 2600 ≈ 1.46.
        const double gesamt = 3000 + 400 * ((m * 7) % 5);
        zeileAnfuegen(s, fleet::kAliasFuhrpark, "KfzMonat.DB",
                      {"KfzNr", "AuswJahr", "AuswMonatNum", "AuswMonatText", "GefKilometer", "GesamtKosten",
                       "GesamtKostenProKm", "VerbrauchLiter", "VerbrauchKosten", "VerbrauchLiterPro100Km",
                       "ReparaturKosten", "WartungKosten", "ReifenKosten", "PflegeKosten", "SonstigeKosten",
                       "Ertrag"},
                      {"M-KV 100", QString::number(heute.year() - 1), m,
                       QLocale(QLocale::German).monthName(m), 2500.0 + 100 * m, gesamt,
                       gesamt / (2500 + 100 * m), 230.0, 1100.0 + 20 * m, 8.5, m % 4 == 0 ? 1450.0 : 0.0,
                       m % 3 == 0 ? 389.9 : 0.0, m == 10 ? 980.0 : 0.0, 74.5, 150.0, 4200.0 + 90 * m});
    }
    // A second vehicle with only its number and info, so that the views over all vehicles show two
    // of them.
    zeileAnfuegen(s, fleet::kAliasFuhrpark, "KfzStamm.db", {"KfzNr", "Info"}, {"S-LW 2040", "Kühlwagen"});
    // Bookings of March 2024 for both vehicles, some over several days.
    const struct {
        const char *kfz;
        // Days and hours are in March 2024, and a booking may cover several days, e.g. T-20 runs
        // from the 18th at 5:00 to the 21st at 20:00.
        int tagVon, stundeVon, tagBis, stundeBis;
        const char *tour;
    } buchungen[] = {{"M-KV 100", 4, 7, 4, 15, "T-17"},    {"M-KV 100", 6, 6, 8, 18, "T-18"},
                     {"M-KV 100", 12, 8, 12, 12, "T-19"},  {"M-KV 100", 18, 5, 21, 20, "T-20"},
                     {"M-KV 100", 26, 9, 26, 17, "T-21"},  {"S-LW 2040", 1, 8, 3, 16, "K-01"},
                     {"S-LW 2040", 11, 6, 15, 14, "K-02"}, {"S-LW 2040", 28, 7, 31, 22, "K-03"}};
    // Date and time go into their own columns and, summed, into DatumUhrzeitVon and
    // DatumUhrzeitBis, the same way buchung in the dispatch page test writes them.
    for (const auto &b : buchungen) {
        const double von = base::encodeDate(2024, 3, b.tagVon), bis = base::encodeDate(2024, 3, b.tagBis);
        const double uhrVon = base::encodeTime(b.stundeVon, 0), uhrBis = base::encodeTime(b.stundeBis, 0);
        zeileAnfuegen(s, fleet::kAliasFuhrpark, "KfzDispo.DB",
                      {"Kfznr", "DatumVon", "DatumBis", "UhrzeitVon", "UhrzeitBis", "Tour", "FahrerName",
                       "Bemerkung1", "DatumUhrzeitVon", "DatumUhrzeitBis", "KfzIndex=0"},
                      {b.kfz, von, bis, uhrVon, uhrBis, b.tour, QStringLiteral("Jürgen Weiß"),
                       QStringLiteral("Großmarkt Köln-Süd"), von + uhrVon, bis + uhrBis, 0});
    }
    // The drivers of the tours and bookings, so that their grids show the names.
    zeileAnfuegen(s, fleet::kAliasFuhrpark, "KfzFahrer.DB",
                  {"Name",
                   "Vorname",
                   "Nummer",
                   "Kennzeichen",
                   "Strasse",
                   "Plz",
                   "Ort",
                   "Geburtsdatum",
                   "Telefon",
                   "Mobil",
                   "FscheinKlassenAllgemein",
                   "FscheinKlassen1",
                   "GueltigBis1",
                   "Beschraenkungen1",
                   "FscheinKlassen2",
                   "GueltigBis2",
                   "FscheinNummer",
                   "FscheinBehoerde",
                   "FscheinDatum",
                   "FscheinVorlage",
                   "Freifeld11",
                   "Freifeld12",
                   "Memo"},
                  {"Jürgen Müller-Lüdenscheidt",
                   "Jürgen",
                   "P-1047",
                   "M-KV 100",
                   "Äußere Wiener Straße 112",
                   "81667",
                   "München",
                   base::encodeDate(1968, 7, 23),
                   "089 4471 2290",
                   "0171 5523 918",
                   "B, BE, C1, C1E, C, CE",
                   "C, CE",
                   base::encodeDate(2026, 12, 31),
                   "Brille (01.01)",
                   "D1",
                   base::encodeDate(2025, 9, 30),
                   "B072XK4411",
                   "Landratsamt München",
                   base::encodeDate(1987, 3, 12),
                   base::encodeDate(2024, 1, 15),
                   "Ladekran",
                   "ADR-Schein",
                   QStringLiteral("Fährt bevorzugt die Nachtrouten Köln–München; Gabelstapler-Schein "
                                  "bis Ende 2025 gültig.")});
    // The driver named in every booking, with nothing but the name.
    zeileAnfuegen(s, fleet::kAliasFuhrpark, "KfzFahrer.DB", {"Name"}, {QStringLiteral("Jürgen Weiß")});
    // Three history entries of 2023, each from the 1st to the 14th of February, June and October,
    // with amounts 1250, 1730.5 and 2211 and the info picked from the list by i.
    for (int i = 0; i < 3; ++i)
        zeileAnfuegen(s, fleet::kAliasFuhrpark, "KfzFaHis.db",
                      {"Name", "DatumVon", "DatumBis", "Betrag", "Info"},
                      {"Jürgen Müller-Lüdenscheidt", base::encodeDate(2023, 2 + 4 * i, 1),
                       base::encodeDate(2023, 2 + 4 * i, 14), 1250.0 + 480.5 * i,
                       QStringList{"Schulung Ladungssicherung, Teilnahmegebühr", "Strafzettel Überladung A9",
                                   "Fahrerkarte erneuert (Gebühren übernommen)"}[i]});
    // Lookup rows holding the group and the location that the vehicle row uses.
    zeileAnfuegen(s, fleet::kAliasFuhrpark, "KfzGruppe.db", {"Gruppe"}, {"Transporter"});
    zeileAnfuegen(s, fleet::kAliasFuhrpark, "KfzStort.db", {"Standort"}, {"Lager Nord"});
    // The forms reach the data module through the global DataModule1, so it is set before the main
    // window is made and cleared again before dm goes out of scope at return.
    fleet::TDataModule1 dm(&s);
    fleet::DataModule1 = &dm;
    {
        // The main window lives in its own block and is destroyed before the small forms and the
        // driver form are made.
        fleet::THauptFormular fenster;
        // A normal window state, so that the size set next is the size that gets grabbed.
        fenster.setWindowState(Qt::WindowNoState);
        fenster.resize(groesse);
        fenster.show();
        // The waits let the event loop lay out and paint before each grab.
        QTest::qWait(50);
        // A page with one of its popup menus open, the menu painted where it stands.
        const auto mitMenue = [&](QMenu *menue, const QString &name) {
            QTest::qWait(20);
            QImage bild = fenster.grab().toImage();
            QPainter maler(&bild);
            maler.drawPixmap(fenster.mapFromGlobal(menue->pos()), menue->grab());
            maler.end();
            bild.save(QStringLiteral("%1/%2.png").arg(ziel, name));
            menue->hide();
        };
        // The dispatch page in month view, for the current vehicle and for all.
        fenster.PageCtrlMain->setActivePage(fenster.TabDispo);
        // The page is entered by hand after switching to it, then set to March 2024, where the
        // bookings lie, and to the month view.
        fleet::DispoSeite &dispo = fenster.Dispo();
        dispo.betreten();
        dispo.CmbBoxDispositionJahr->setCurrentText(QStringLiteral("2024"));
        dispo.CmbBoxDispositionMonat->setCurrentText(QStringLiteral("März"));
        dispo.RadioGrpDispositionSicht->setItemIndex(2);
        QTest::qWait(20);
        fenster.grab().save(QStringLiteral("%1/dispo_aktuelles.png").arg(ziel));
        // Vehicle choice 1 shows all vehicles; both choices are then put back to the current
        // vehicle and the unrestricted view, so the page pictures below start from there.
        dispo.RadioGrpDispoFahrzeuge->setItemIndex(1);
        QTest::qWait(20);
        fenster.grab().save(QStringLiteral("%1/dispo_alle.png").arg(ziel));
        dispo.RadioGrpDispoFahrzeuge->setItemIndex(0);
        dispo.RadioGrpDispositionSicht->setItemIndex(0);

        fenster.PageCtrlMain->setActivePage(fenster.TabTouren);
        // The change button's handler runs before the tours' popup menu is grabbed; mitMenue
        // paints the menu at whatever position it then has.
        fenster.Touren().BtnTourenAendernClick();
        mitMenue(fenster.Touren().PopupMenuTouren, QStringLiteral("touren_menue"));
        fenster.PageCtrlMain->setActivePage(fenster.TabStammDaten);
        // The TÜV date edit is found by its object name, and the date menu is opened just below
        // it, 10 pixels in from its left edge.
        auto *tuev = fenster.findChild<QWidget *>(QStringLiteral("EditTUEVTermin"));
        fenster.Stammdaten().TPopupMenuTermin->popupAt(tuev->mapToGlobal(QPoint(10, tuev->height())));
        mitMenue(fenster.Stammdaten().TPopupMenuTermin, QStringLiteral("termin_menue"));
        // Each page of the main page control is saved under its index and object name, e.g.
        // "3_<object name>.png".
        for (int i = 0; i < fenster.PageCtrlMain->pageCount(); ++i) {
            fenster.PageCtrlMain->setActivePageIndex(i);
            QTest::qWait(20);
            fenster.grab().save(QStringLiteral("%1/%2_%3.png")
                                    .arg(ziel)
                                    .arg(i)
                                    .arg(fenster.PageCtrlMain->page(i)->objectName()));
        }
        // The overview's chart shown, at the smallest window size.
        fenster.resize(fenster.minimumSize());
        // The two chart pages are grabbed at the window's minimum size.
        fenster.PageCtrlMain->setActivePage(fenster.TabMonatsuebersicht);
        fenster.Monatsuebersicht().CheckBoxGrafik->setChecked(true);
        QTest::qWait(50);
        fenster.grab().save(QStringLiteral("%1/monatsuebersicht_grafik_min.png").arg(ziel));
        fenster.PageCtrlMain->setActivePage(fenster.TabMonatsAuswertung);
        // The change handler is called after setActivePage, so that the evaluation page does its
        // entering work before it is grabbed.
        fenster.PageCtrlMainChange();
        QTest::qWait(50);
        fenster.grab().save(QStringLiteral("%1/monatsauswertung_min.png").arg(ziel));
        // The chart pictures the reports read, drawn back from their SVG.
        const std::pair<fleet::Diagramm *, const char *> diagramme[] = {
            {fenster.Monatsauswertung().torte, "Monaus"}, {fenster.Monatsuebersicht().grafik, "MonUeb"}};
        // Each chart is written as SVG at the fixed picture size, read back with QSvgRenderer and
        // rendered into an image of the same size, saved as <name>_svg.png.
        for (const auto &[diagramm, name] : diagramme) {
            const QString svg = QStringLiteral("%1/%2.svg").arg(ziel, QString::fromLatin1(name));
            diagramm->bildSchreiben(svg, fleet::MonatsDiagramm::bildGroesse());
            QSvgRenderer leser(svg);
            QImage bild(fleet::MonatsDiagramm::bildGroesse(), QImage::Format_ARGB32);
            // A new QImage holds undefined pixels, so it is filled white before the SVG is drawn
            // over it.
            bild.fill(Qt::white);
            QPainter maler(&bild);
            leser.render(&maler);
            maler.end();
            bild.save(QStringLiteral("%1/%2_svg.png").arg(ziel, QString::fromLatin1(name)));
        }
    }
    // The small forms.
    fleet::TCopyright copyright;
    fleet::TPasswordDlg passwort;
    fleet::THilfeFormular hilfe;
    // Each of the three small forms is shown, grabbed into a file named by its object name and
    // hidden again.
    for (ui::FormBase *form : {static_cast<ui::FormBase *>(&copyright),
                               static_cast<ui::FormBase *>(&passwort), static_cast<ui::FormBase *>(&hilfe)}) {
        form->show();
        QTest::qWait(20);
        form->grab().save(QStringLiteral("%1/%2.png").arg(ziel, form->objectName()));
        form->hide();
    }
    // The driver form, each page, over the driver with his tours.
    {
        // The driver form comes from its factory and is released through
        // FahrerStammdatenFormularFreigeben before the driver data module is released: the form
        // first, then the module.
        fleet::TFahrerStammdatenFormular &fahrer = fleet::FahrerStammdatenFormularErzeugen();
        // The first driver row is made current, so the form shows a driver from the rows written
        // above.
        fleet::DataModuleFahrer->TblFahrerStammdaten.First();
        // Three quarters of the main window's size, 960×600 by default.
        fahrer.resize(groesse.width() * 3 / 4, groesse.height() * 3 / 4);
        fahrer.show();
        for (int i = 0; i < fahrer.PageCtrlFahrer->pageCount(); ++i) {
            fahrer.PageCtrlFahrer->setActivePageIndex(i);
            QTest::qWait(20);
            // One file for each page: fahrer_0.png, fahrer_1.png and so on.
            fahrer.grab().save(QStringLiteral("%1/fahrer_%2.png").arg(ziel).arg(i));
        }
        // The form is closed through its OK handler before it is released.
        fahrer.TBitBtnFahrerStammdatenOkClick();
        fleet::FahrerStammdatenFormularFreigeben();
        fleet::DataModuleFahrerFreigeben();
    }
    fleet::DataModule1 = nullptr;
    return 0;
}
