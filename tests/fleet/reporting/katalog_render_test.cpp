// Every shipped report printed through the catalogue to PDF by the real engine, headless.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <QDate>

#include "ReportKatalog.h"
#include "StandardProjekte.h"
#include "daten/Aliase.h"
#include "daten/DataModule1.h"
#include "daten/DataModuleFahrer.h"
#include "daten/MandantDaten.h"
#include "dbe/Table.h"
#include "engine_fixture.h"
#include "katalog_umgebung.h"
#include "regeln/FeldBezeichnungen.h"
#include "temp_dir.h"
#include "ui/testing/ScriptedMessages.h"

using namespace enginetest;

namespace {

// The engine gets a fixed clock and prints to the PDF pseudo printer. Each report run then only
// has to name its output file before the catalogue prints.
class KatalogRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        alt_ = QDir::currentPath();
        auto ui = std::make_unique<tb::ScriptedEngineUi>();
        ui_ = ui.get();
        auto engine = std::make_unique<tb::Engine>(std::move(ui));
        // A fixed "now" keeps reports that depend on today's date the same from run to run.
        engine->setNow(45292); // 01.01.2024
        vorher_ = tb::setEngine(std::move(engine));
        umgebung_ = std::make_unique<katalogtest::KatalogUmgebung>();
        ASSERT_TRUE(reporting::StandardProjekteKopieren(projekte()).isEmpty());
        QDir::setCurrent(projekte());
        // The printer is set once here; drucken sets only the target file for each run.
        ui_->script.printer = tb::pdfPseudoPrinterName();
    }
    void TearDown() override
    {
        QDir::setCurrent(alt_);
        EXPECT_TRUE(meldungen_.verifyDone());
        umgebung_.reset();
        tb::setEngine(std::move(vorher_));
    }
    QString projekte() const { return QString::fromStdString(dir_.path().string()); }
    // Prints the report to a PDF of its own and returns its pages as text.
    QString pdfDatei(int nr) const
    {
        // Three-digit, zero-padded names: nr 7 gives report007.pdf and nr 107 gives report107.pdf.
        return QDir(ausgabe()).filePath(QStringLiteral("report%1.pdf").arg(nr, 3, 10, QLatin1Char('0')));
    }
    QStringList drucken(int nr)
    {
        // Numbers from 100 upwards print the same report into a separate file. For example, 108
        // prints report 8 into report108.pdf, so two runs of one report can be compared.
        const int report = nr % 100;
        const QString pdf = pdfDatei(nr);
        // The old file is removed first, so a run that writes nothing cannot pass on an earlier
        // file's pages.
        QFile::remove(pdf);
        ui_->script.pdfFile = pdf;
        umgebung_->katalog().PrintReport(report, fleet::kDrucken);
        return pdfPages(pdf);
    }
    // Kept for looking at when KARVENFP_REPORT_AUSGABE names a directory.
    QString ausgabe() const
    {
        const QString ziel =
            QProcessEnvironment::systemEnvironment().value(QStringLiteral("KARVENFP_REPORT_AUSGABE"));
        // Without the variable, the PDFs stay in the temporary project folder and are removed with
        // it.
        return ziel.isEmpty() ? projekte() : ziel;
    }

    testsupport::TempDir dir_;
    QString alt_;
    tb::ScriptedEngineUi *ui_ = nullptr;
    std::unique_ptr<tb::IEngine> vorher_;
    ui::testing::ScriptedMessages meldungen_{[](const QString &r) { ADD_FAILURE() << r.toStdString(); }};
    std::unique_ptr<katalogtest::KatalogUmgebung> umgebung_;
};

// A value of the fixture each report prints.
const char *const kWerte[reporting::kReportAnzahl] = {"Februar",
                                                      "März 2024",
                                                      "R-4711",
                                                      "Lieferung Großhandel Lübeck",
                                                      "Mercedes-Benz",
                                                      "M-ÖL 77",
                                                      "Fällige Termine",
                                                      "Tankwagen Süd",
                                                      "Gruppe Süd",
                                                      "Jürgen Müller",
                                                      "Januar",
                                                      "M-ÖL 77",
                                                      "Übergabe an Fahrer 1",
                                                      "B-XY 2024",
                                                      "",
                                                      "Urlaubsvertretung",
                                                      "Åsa Öberg",
                                                      "Åsa Öberg",
                                                      "Sprinter Kühlkoffer",
                                                      "März 2024",
                                                      "S-100",
                                                      "Mandant1",
                                                      "Mandant1",
                                                      "Bremsen prüfen",
                                                      "B-XY 2024"};

TEST_F(KatalogRender, EveryShippedReportPrintsItsTitleAndTheFleetsValues)
{
    // Each report is checked for the heading value and for its own fixture value from kWerte.
    for (int nr = 0; nr < reporting::kReportAnzahl; ++nr) {
        if (nr == 14)
            continue; // printed by the fuel import
        SCOPED_TRACE(nr);
        const QStringList seiten = drucken(nr);
        ASSERT_GE(seiten.size(), 1);
        const QString text = seiten.join(QLatin1Char('\n'));
        // The client's name heads every report but the client list and card; each shows a value of
        // the fleet.
        if (nr != 21 && nr != 22) {
            EXPECT_TRUE(text.contains(QStringLiteral("Spedition Kühne & Söhne"))) << text.toStdString();
        }
        const QString wert = QString::fromUtf8(kWerte[nr]);
        EXPECT_TRUE(text.contains(wert)) << wert.toStdString() << "\n" << text.toStdString();
    }
}

TEST_F(KatalogRender, ChartsOfTheFormsAppearWhereThereAreAnyAndLeaveAGapOtherwise)
{
    // Report number and the chart file name the report looks for in the project folder.
    const std::pair<int, const char *> bilder[] = {
        {0, "MonUeb~.wmf"}, {1, "Monaus~.wmf"}, {8, "Fuhrpks~.wmf"}};
    for (const auto &[nr, datei] : bilder) {
        SCOPED_TRACE(nr);
        const QString pfad = QDir(projekte()).filePath(QString::fromLatin1(datei));
        // The chart file is removed first, so the first print shows the report without a chart.
        QFile::remove(pfad);
        const QStringList ohne = drucken(nr);
        ASSERT_GE(ohne.size(), 1);
        EXPECT_FALSE(ohne.join(u'\n').contains(QStringLiteral("Diagramm Ölkosten")));
        QFile svg(pfad);
        ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
        // A small SVG with two bars and a caption is written under the chart's file name before
        // the second print.
        svg.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="200" viewBox="0 0 400 200">
<rect x="20" y="60" width="60" height="120" fill="#4472c4"/><rect x="120" y="100" width="60" height="80" fill="#ed7d31"/>
<text x="20" y="30" font-family="Liberation Sans" font-size="20">Diagramm Ölkosten</text></svg>)");
        svg.close();
        const QStringList mit = drucken(nr + 100);
        ASSERT_GE(mit.size(), 1);
        // The chart fills the space reserved for it, so the page count stays the same.
        EXPECT_EQ(mit.size(), ohne.size());
        // The chart is painted, not written: the document grows by its shapes.
        EXPECT_GT(QFileInfo(pdfDatei(nr + 100)).size(), QFileInfo(pdfDatei(nr)).size() + 500);
        // Removed again, so later reports and tests print without this chart.
        QFile::remove(pfad);
    }
}

TEST_F(KatalogRender, DueListWithTwoMarksPrintsExactlyThoseVehicles)
{
    // Two rows of the due list grid are marked by KfzNr; the due list report 6 must print exactly
    // those two and not a third vehicle.
    umgebung_->termineGrid().markieren(QStringLiteral("KfzNr"), {"M-ÖL 77", "B-XY 2024"});
    const QString text = drucken(6).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("M-ÖL 77")));
    EXPECT_TRUE(text.contains(QStringLiteral("B-XY 2024")));
    EXPECT_FALSE(text.contains(QStringLiteral("HH-KA 100")));
}

// The vehicle list's headers and the monthly costs' columns with long texts and large amounts: no
// caption or value is cut, and the fuel costs have their column.
TEST_F(KatalogRender, VehicleListAndMonthlyCostsShowEveryCaptionAndAmountWhole)
{
    dbe::TSession &s = umgebung_->session();
    // Appends one row with the named fields to the table under the given alias, with values paired
    // to the field names by position.
    kerntest::zeileAnfuegen(
        s, fleet::kAliasFuhrpark, "KfzStamm.db",
        {"KfzNr", "Info", "Gruppe", "Kostenstelle", "KfzMarke", "FahrerName", "KfzKmStand", "KfzTUEVTermin",
         "KfzASUTermin", "FreifeldDatum3", "KfzFreierTermin1"},
        {QStringLiteral("WÜ-KL 1234"), QStringLiteral("Großraumtransporter Kühlaufbau"),
         QStringLiteral("Fernverkehr Süd"), QStringLiteral("Niederlassung München-Süd"),
         QStringLiteral("Mercedes-Benz"), QStringLiteral("Hans-Jürgen Weißmüller"), 123456,
         QDate(2024, 12, 31), QDate(2024, 11, 30), QDate(2019, 4, 15), QDate(2025, 6, 30)});
    // The caption as a user may store it, all 21 characters.
    fleet::FeldBezeichnungen.setzen(QStringLiteral("NameKostenstelle"),
                                    QStringLiteral("Kostenstelle/Standort"));
    // The vehicle list (report 7) must show the long caption whole, amounts with thousands
    // separators and dates as dd.MM.yyyy.
    const QString liste = drucken(7).join(u'\n');
    for (const char *text : {"Kostenstelle/Standort", "Großraumtransporter", "Niederlassung", "Weißmüller",
                             "123.456", "31.12.2024", "30.11.2024", "15.04.2019", "30.06.2025"})
        EXPECT_TRUE(liste.contains(QString::fromUtf8(text))) << text << "\n" << liste.toStdString();

    kerntest::zeileAnfuegen(s, fleet::kAliasFuhrpark, "KfzMonat.DB",
                            {"KfzNr", "AuswJahr", "AuswMonatNum", "AuswMonatText", "VerbrauchKosten",
                             "ReparaturKosten", "WartungKosten", "Sonstige4Kosten", "GesamtKosten"},
                            {QStringLiteral("B-XY 2024"), QStringLiteral("2024"), 9,
                             QStringLiteral("September"), 11234.56, 22345.67, 3456.78, 4567.89, 98765.43});
    // The monthly costs (report 10) must have the "Treibstoff" column and show each amount in
    // German format with two decimals.
    const QString kosten = drucken(10).join(u'\n');
    for (const char *text :
         {"Treibstoff", "September", "11.234,56", "22.345,67", "3.456,78", "4.567,89", "98.765,43"})
        EXPECT_TRUE(kosten.contains(QString::fromUtf8(text))) << text << "\n" << kosten.toStdString();
}

// A fleet as its readers meet it: a company name of 63 characters in the heading, every stored text
// as long as its field holds, amounts of millions, zero and negative, empty fields and umlauts. Each
// report a reader looks at most shows every value whole, every amount with its separators and two
// decimals, and nothing as "###".
const QString kFirma = QStringLiteral("Spedition Bärbel Müllers Güterverkehrsgesellschaft mbH & Co. KG");
const QString kFahrer = QStringLiteral("Hans-Jürgen Grolmann-Schönberg");
const QString kInfo = QStringLiteral("Kühltransporter Großraum 7,5t");
const QStringList kBemerkungen = {QStringLiteral("Rechnungen bitte an die Zentrale in 97070 Würzburg"),
                                  QStringLiteral("z. Hd. Frau Dr. Bärbel Großmann-Özdemir, Abt. FV"),
                                  QStringLiteral("Fuhrparkverwaltung und Controlling, Geb. 3, 2. OG")};

// All whitespace is removed, so a value that the PDF text splits across lines or spaces still
// matches; for example, "1.234.567,89" is unchanged and "Nur Autobahn" becomes "NurAutobahn".
QString ohneLeerraum(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s+")));
}

TEST_F(KatalogRender, ReportsWithTheValuesOfARealFleetShowEveryValueWhole)
{
    dbe::TSession &s = umgebung_->session();
    // The client name of slot 1 is set to the 63-character company name, which the reports below
    // must show whole.
    fleet::MandantDaten[1] = kFirma;
    const QString kfz = QStringLiteral("AB-ÜÖ 1234");
    // The vehicle carries amounts in the millions, a zero, a negative value and text fields filled
    // to their length.
    kerntest::zeileAnfuegen(
        s, fleet::kAliasFuhrpark, "KfzStamm.db",
        {"KfzNr", "Info", "Gruppe", "Kostenstelle", "KfzMarke", "FahrerName", "KfzKmStand",
         "Anschaffungswert", "HaftpflNettoBetrag", "KaskoNettoBetrag", "Steuer", "Zinsen", "Freifeld1",
         "Freifeld5", "KfzTUEVTermin"},
        {kfz, kInfo, QStringLiteral("Fernverkehr Süd"), QStringLiteral("Niederlassung Würzburg"),
         QStringLiteral("Mercedes-Benz"), kFahrer, 1234567, 1234567.89, 1150.0, 890.4, 0.0, -1250.5,
         QStringLiteral("Nur Autobahn"), QStringLiteral("WDB9066331S123456"), QDate(2024, 12, 31)});
    // Cost rows go to the tables under the private alias, with amounts up to 99.999.999,99 and
    // negative values.
    kerntest::zeileAnfuegen(s, fleet::kAliasFuhrparkPriv, "KfzFuKst.db",
                            {"KfzNr", "Info", "Gruppe", "Kostenstelle", "GesamtKosten", "VerbrauchKosten",
                             "ReparaturKosten", "WartungKosten", "ReifenKosten", "PflegeKosten",
                             "SonstigeKosten", "Ertrag", "GefKilometer", "VerbrauchLiter"},
                            {kfz, kInfo, QStringLiteral("Fernverkehr Süd"),
                             QStringLiteral("Niederlassung Würzburg"), 1234567.89, 99999999.99, 0.0, -1250.5,
                             34500.5, 0.0, 0.0, 1234567.89, 1234567, 4711.3});
    kerntest::zeileAnfuegen(s, fleet::kAliasFuhrparkPriv, "MoAusPrv.DB",
                            {"KfzNr", "AuswJahr", "AuswMonatNum", "AuswMonatText", "GefKilometer",
                             "GesamtKosten", "VerbrauchKosten", "ReparaturKosten", "Ertrag",
                             "VerbrauchLiter"},
                            {kfz, QStringLiteral("2024"), 3, QStringLiteral("März"), 123456, 1234567.89, 0.0,
                             -1250.5, 34500.5, 4711.3});
    kerntest::zeileAnfuegen(s, fleet::kAliasFuhrparkPriv, "Termine.DB",
                            {"KfzNr", "Info", "KfzKmStand", "TUEVTermin", "ASUTermin", "KlInspektionTermin"},
                            {kfz, kInfo, 1234567, QDate(2024, 3, 15), QDate(2024, 3, 20), 1250000});
    kerntest::zeileAnfuegen(
        s, fleet::kAliasFuhrpark, "KfzFahrer.DB", {"Name", "Vorname", "Strasse", "Plz", "Ort", "Freifeld11"},
        {QStringLiteral("von Grolmann-Schönfelden-Rüß"), QStringLiteral("Hans-Jürgen Joachim"),
         QStringLiteral("Äußere Sulzbacher Straße 118"), QStringLiteral("90491"), QStringLiteral("Nürnberg"),
         QStringLiteral("Nord-Süd")});
    kerntest::zeileAnfuegen(s, fleet::kAliasFuhrpkMand, "Mandant.db",
                            {"Reihenfolge", "Mandant", "Name1", "Strasse", "Plz", "Ort", "Bemerkung1",
                             "Bemerkung2", "Bemerkung3"},
                            {0, QStringLiteral("Mandant0"), QStringLiteral("Spedition Müller & Söhne GmbH"),
                             QStringLiteral("Äußere Sulzbacher Straße 118"), QStringLiteral("90491"),
                             QStringLiteral("Nürnberg"), kBemerkungen[0], kBemerkungen[1], kBemerkungen[2]});
    // The first settings record gets this text in Textfeld6; report 17 is expected to print it.
    dbe::TTable &einstellungen = fleet::DataModule1->TTblEinstellungenAllgem;
    einstellungen.First();
    einstellungen.Edit();
    einstellungen.FieldByName(QStringLiteral("Textfeld6"))->SetAsString(QStringLiteral("Lieblingsroute"));
    einstellungen.Post();
    // Sets labels on the named forms, whose totals and period the reports are expected to print.
    umgebung_->setzen("FuhrparkKostenFormular", "LblSummeFuhrparkGesamtkosten",
                      QStringLiteral("1.234.567,89"));
    umgebung_->setzen("FuhrparkKostenFormular", "LblSummeFuhrparkErtrag", QStringLiteral("-1.250,50"));
    umgebung_->setzen("MonatsauswertungAlleFahrzeugeFormular", "LblAuswertungszeitraum",
                      QStringLiteral("März 2024"));
    // The vehicle, driver and client just added are the current ones of their forms.
    const std::pair<dbe::TTable *, std::pair<QString, QVariant>> aktuell[] = {
        {&fleet::DataModule1->TTblMain, {QStringLiteral("KfzNr"), kfz}},
        {&fleet::DataModuleFahrerErzeugen().TblFahrerStammdaten,
         {QStringLiteral("Name"), QStringLiteral("von Grolmann-Schönfelden-Rüß")}},
        {&fleet::DataModule1->TblMandanten, {QStringLiteral("Reihenfolge"), 0}}};
    // Each table is opened if needed and refreshed, so the rows appended above are visible before
    // Locate makes them current.
    for (const auto &[tabelle, schluessel] : aktuell) {
        if (!tabelle->Active())
            tabelle->Open();
        tabelle->Refresh();
        ASSERT_TRUE(tabelle->Locate(schluessel.first, schluessel.second));
    }
    // The main form's vehicle field names the same vehicle as the current record.
    umgebung_->setzen("HauptFormular", "EditKfzNr", kfz);

    // Report number and the values that report must show whole.
    const struct {
        int nr;
        std::vector<QString> werte;
    } faelle[] = {
        {4,
         {kfz, kFahrer, QStringLiteral("1.234.567,89"), QStringLiteral("1.150,00"), QStringLiteral("890,40"),
          QStringLiteral("-1.250,50"), QStringLiteral("WDB9066331S123456"), kFirma}},
        {6, {kfz, kInfo, QStringLiteral("1.234.567"), kFirma}},
        {8,
         {kfz, QStringLiteral("1.234.567,89"), QStringLiteral("99.999.999,99"), QStringLiteral("-1.250,50"),
          QStringLiteral("34.500,50"), kFirma}},
        {17,
         {QStringLiteral("Lieblingsroute"), QStringLiteral("Nord-Süd"),
          QStringLiteral("von Grolmann-Schönfelden-Rüß,"), QStringLiteral("Hans-Jürgen Joachim"), kFirma}},
        {19,
         {kfz, kInfo, QStringLiteral("1.234.567,89"), QStringLiteral("-1.250,50"),
          QStringLiteral("34.500,50"), kFirma}},
        {22,
         {QStringLiteral("Spedition Müller & Söhne GmbH"), kBemerkungen[0], kBemerkungen[1],
          kBemerkungen[2]}},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.nr);
        const QString text = drucken(fall.nr).join(u'\n');
        // Values are compared without whitespace on both sides, so line breaks inside long texts
        // do not matter.
        const QString dicht = ohneLeerraum(text);
        for (const QString &wert : fall.werte)
            EXPECT_TRUE(dicht.contains(ohneLeerraum(wert))) << wert.toStdString() << "\n"
                                                            << text.toStdString();
        // "###" is what appears when an amount does not fit its column, so it must not occur
        // anywhere.
        EXPECT_FALSE(text.contains(QStringLiteral("###"))) << text.toStdString();
    }
}

} // namespace
