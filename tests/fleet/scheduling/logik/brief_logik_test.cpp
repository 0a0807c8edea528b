// The letter editor's rules without a window: ruler, caption, status line,
// find step, font size, save question, field lists and the placeholder scan.
#include <map>

#include <QGuiApplication>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "logik/BriefEditorRegeln.h"
#include "logik/BriefFelder.h"
#include "logik/BriefLineal.h"
#include "logik/BriefPlatzhalter.h"

using namespace fleet::brief;

namespace {

// Installs one QGuiApplication for the whole run, so the QTextDocument used by the status-line
// test has an application object to live under.
class GuiUmgebung : public ::testing::Environment {
public:
    void SetUp() override
    {
        // argc and argv are static because Qt keeps references to them for as long as the
        // application object exists; locals would dangle once SetUp returns.
        static int argc = 1;
        static char name[] = "brief_logik_test";
        static char *argv[] = {name, nullptr};
        // When an application already exists, app_ stays null and TearDown deletes nothing, so
        // only an instance created here is destroyed.
        if (!QGuiApplication::instance())
            app_ = new QGuiApplication(argc, argv);
    }
    void TearDown() override { delete app_; }

private:
    QGuiApplication *app_ = nullptr;
};
::testing::Environment *const guiUmgebung = ::testing::AddGlobalTestEnvironment(new GuiUmgebung);

} // namespace

TEST(BriefLineal, MarkenUndEinzuegeNachDenFormeln)
{
    struct Platzierung {
        ui::ParagraphIndents einzuege;
        int breite;
        MarkenPositionen marken;
    };
    // Indents are in points and markers in pixels at 4/3 per point, truncated, with the first
    // marker 2 pixels in. The left marker stands at first plus left indent: 18 + 18 = 36 points
    // gives 48 + 2 = 50. The right marker counts back from the width: 72 points are 96 pixels,
    // plus 8, then 6 more, so 600 - 110 in row two. A negative left indent puts the left marker
    // before the first one.
    const Platzierung platzierungen[] = {
        {{0, 0, 0}, 600, {2, 2, 600 - 8 - 6}},
        {{18, 18, 72}, 600, {26, 50, 600 - 104 - 6}},
        {{10, 5, 1}, 400, {15, 22, 400 - 9 - 6}}, // trunc(13.33)=13, trunc(20)=20, trunc(9.33)=9
        {{0, -12, 0}, 300, {2, -14, 300 - 8 - 6}},
    };
    for (const Platzierung &p : platzierungen)
        EXPECT_EQ(MarkenPlatzieren(p.einzuege, p.breite), p.marken);

    struct Loslassen {
        int links, dragOffset, breite;
        int erster, linkerBeiErstem18, rechter;
    };
    // Worked through for marker 26 with drag offset 4: 26 + 4 - 6 = 24 pixels, times 3/4 is a
    // first indent of 18; the left indent is that value less the first indent passed in, 18 - 18 =
    // 0.
    const Loslassen loslassen[] = {
        // (left + off - 6) * 3/4 truncated; right: (width - left + off - 2) * 3/4 - 12
        {2, 4, 600, 0, -18, 438},   {26, 4, 600, 18, 0, 420},  {50, 4, 600, 36, 18, 402},
        {586, 4, 600, 438, 420, 0}, {0, 4, 600, -1, -19, 439}, // -2 x 3/4 truncates towards zero
    };
    // SCOPED_TRACE names the marker position, so a failing row can be told apart in the loop
    // output.
    for (const Loslassen &l : loslassen) {
        SCOPED_TRACE(l.links);
        EXPECT_EQ(ErsterEinzugAusMarke(l.links, l.dragOffset), l.erster);
        EXPECT_EQ(LinkerEinzugAusMarke(l.links, l.dragOffset, 18), l.linkerBeiErstem18);
        EXPECT_EQ(RechterEinzugAusMarke(l.links, l.dragOffset, l.breite), l.rechter);
    }
    // A marker put where the placement puts it gives its indent back.
    const MarkenPositionen ruhe = MarkenPlatzieren({24, 12, 36}, 600);
    // The first indent 24 is placed at 24 x 4/3 + 2 = 34, and 34 + 4 - 6 = 32 pixels give 24
    // again; the drag offset of 4 with the subtracted 6 cancels the 2-pixel inset.
    EXPECT_EQ(ErsterEinzugAusMarke(ruhe.ersterEinzug, 4), 24);
    // The left marker stands at (24 + 12) x 4/3 + 2 = 50; releasing gives 48 x 3/4 = 36, less the
    // first indent 24, which is 12.
    EXPECT_EQ(LinkerEinzugAusMarke(ruhe.linkerEinzug, 4, 24), 12);
    EXPECT_EQ(RechterEinzugAusMarke(ruhe.rechterEinzug, 4, 600), 36);
}

// Covers the editor rules that need no window: the caption, the caret's line and column, the font
// size read from text, and whether closing may go on after the save question.
TEST(BriefEditorRegeln, TitelStatusSchriftgroesseUndSpeicherfrage)
{
    EXPECT_EQ(Titel(QStringLiteral("Neu")), QStringLiteral("KARVEN Text - Neu"));
    // A full path shows only its file name in the caption; a bare name shows as it is.
    EXPECT_EQ(Titel(QStringLiteral("/home/fp/Briefe/Mahnung Müller.rtf")),
              QStringLiteral("KARVEN Text - Mahnung Müller.rtf"));

    QTextDocument dokument;
    dokument.setPlainText(QStringLiteral("Erste Zeile\nZweite\n\nVierte Zeile"));
    EXPECT_EQ(StatusZeile(dokument, 0), QStringLiteral("Zeile:   1   Spalte:   1"));
    EXPECT_EQ(StatusZeile(dokument, 15), QStringLiteral("Zeile:   2   Spalte:   4"));
    // Position 19 lands on the empty third line, which still counts as a line with column 1; the
    // fourth line starts at 20, so 26 is column 7.
    EXPECT_EQ(StatusZeile(dokument, 19), QStringLiteral("Zeile:   3   Spalte:   1"));
    EXPECT_EQ(StatusZeile(dokument, 26), QStringLiteral("Zeile:   4   Spalte:   7"));

    // Rejected: empty or blank text, letters, a sign, zero, a decimal comma and a value too large;
    // each gives no size at all rather than a fallback.
    for (const char *falsch : {"", " ", "12a", "-3", "0", "1,5", "99999"})
        EXPECT_FALSE(Schriftgroesse(QString::fromLatin1(falsch)).has_value()) << falsch;
    EXPECT_EQ(Schriftgroesse(QStringLiteral("1")), 1);
    // Whitespace around the digits is ignored.
    EXPECT_EQ(Schriftgroesse(QStringLiteral(" 14 ")), 14);

    // Yes goes on only if the save that follows succeeded; No goes on without saving; Cancel
    // stops.
    EXPECT_TRUE(NachSpeicherfrageWeiter(ui::Answer::Yes, true));
    EXPECT_FALSE(NachSpeicherfrageWeiter(ui::Answer::Yes, false)); // "Speichern unter" cancelled
    EXPECT_TRUE(NachSpeicherfrageWeiter(ui::Answer::No, false));
    EXPECT_FALSE(NachSpeicherfrageWeiter(ui::Answer::Cancel, false));
}

// Suchschritt takes the text, the needle, the selection start and the selection length, and
// returns where the next match begins, or nothing.
TEST(BriefEditorRegeln, SuchschrittVomAnfangGrossKleinGenauUndWeiter)
{
    const QString text = QStringLiteral("Termin TÜV: termin am Termin. Termin");
    // Nothing selected: from the start, wherever the caret is.
    EXPECT_EQ(Suchschritt(text, QStringLiteral("Termin"), 20, 0), 0);
    // Walking the matches: behind each selection.
    EXPECT_EQ(Suchschritt(text, QStringLiteral("Termin"), 0, 6), 22);
    // The search resumes at start plus length, 22 + 6 = 28, and the next capitalised match is at
    // 30.
    EXPECT_EQ(Suchschritt(text, QStringLiteral("Termin"), 22, 6), 30);
    // From 36 on nothing is left, and the search does not wrap round to the start.
    EXPECT_EQ(Suchschritt(text, QStringLiteral("Termin"), 30, 6), std::nullopt);
    // Case-sensitive, any part of a word.
    EXPECT_EQ(Suchschritt(text, QStringLiteral("termin"), 0, 0), 12);
    EXPECT_EQ(Suchschritt(text, QStringLiteral("ermi"), 0, 0), 1);
    // Case counts for umlauts too: the lower-case needle misses the upper-case word.
    EXPECT_EQ(Suchschritt(text, QStringLiteral("tüv"), 0, 0), std::nullopt);
    // An empty needle finds nothing rather than matching at the start.
    EXPECT_EQ(Suchschritt(text, QString(), 0, 0), std::nullopt);
}

// Checks the field lists offered for placeholders and the value items, whose fields must exist in
// their table.
TEST(BriefFelder, FeldlistenUndWertpunkte)
{
    const QStringList fahrzeug = FahrzeugFelder();
    const QStringList fahrer = FahrerFelder();
    ASSERT_EQ(fahrzeug.size(), 58);
    ASSERT_EQ(fahrer.size(), 97);
    EXPECT_EQ(fahrzeug.first(), "KfzNr");
    EXPECT_EQ(fahrzeug.at(14), "KfzKW/PS");
    EXPECT_EQ(fahrzeug.at(38), "Zinsen");
    EXPECT_EQ(fahrzeug.at(52), "Memo");
    EXPECT_EQ(fahrzeug.last(), "FreierTermin8");
    EXPECT_EQ(fahrer.at(11), "FscheinKlassenAllgemein");
    EXPECT_EQ(fahrer.at(45), "FscheinVorlage");
    EXPECT_EQ(fahrer.at(46), "Freifeld1");
    EXPECT_EQ(fahrer.last(), "Memo");
    // The copy is needed because removeDuplicates changes its list; it returns how many entries it
    // removed, so 0 means no vehicle field name repeats.
    EXPECT_EQ(QStringList(fahrzeug).removeDuplicates(), 0);

    // The 50 value items come grouped by table: indexes 0 to 25 insert vehicle fields, 26 to 49
    // driver fields.
    const auto &punkte = Wertpunkte();
    ASSERT_EQ(punkte.size(), 50);
    int fahrzeugPunkte = 0;
    for (int i = 0; i < punkte.size(); ++i) {
        const Wertpunkt &p = punkte[i];
        const bool istFahrer = p.tabelle == Tabelle::Fahrer;
        fahrzeugPunkte += istFahrer ? 0 : 1;
        // Every field a value item inserts is a declared field of its table (names match without case).
        const QStringList &liste = istFahrer ? fahrer : fahrzeug;
        EXPECT_TRUE(liste.contains(p.feld, Qt::CaseInsensitive)) << p.name;
        EXPECT_EQ(istFahrer, i >= 26) << p.name;
    }
    EXPECT_EQ(fahrzeugPunkte, 26);
    // An item's name, its caption and the field it fills in can differ from one another; these
    // checks tie each to its index.
    EXPECT_STREQ(punkte[18].name, "FahrgestellNr1");
    EXPECT_EQ(punkte[18].feld, "Freifeld5");
    EXPECT_EQ(punkte[21].beschriftung, "Kauf/Leas.Dat.");
    EXPECT_EQ(punkte[21].feld, "FreifeldDatum1");
    EXPECT_EQ(punkte[49].beschriftung, "Freifeld8");
    EXPECT_EQ(punkte[49].feld, "Freifeld18");
    EXPECT_EQ(punkte[39].beschriftung, "FscheinBehörde");
}

namespace {

// A letter as a plain string.
class TextAttrappe : public BriefText {
public:
    // Stands in for the editor's text, keeping the selection as a start and a length into the
    // string.
    explicit TextAttrappe(const QString &text) : text(text) {}
    int Laenge() const override { return int(text.size()); }
    // Gives -1 when the character does not occur from ab on, as QString::indexOf does.
    int Suchen(QChar zeichen, int ab) const override { return int(text.indexOf(zeichen, ab)); }
    void Markieren(int s, int l) override
    {
        start = s;
        laenge = l;
    }
    QString Markierung() const override { return text.mid(start, laenge); }
    // After a replacement the selection shrinks to length 0 at its start; the cases with bracketed
    // values check that the scan steps past the inserted text instead of reading it again.
    void MarkierungErsetzen(const QString &wert) override
    {
        text.replace(start, laenge, wert);
        laenge = 0;
        // More than 1000 replacements in one letter throws, so a scan that keeps replacing its own
        // inserted text fails the test instead of looping forever.
        if (++ersetzungen > 1000)
            throw std::runtime_error("endless replacement");
    }
    QString text;
    int start = 0, laenge = 0, ersetzungen = 0;
};

class WerteAttrappe : public Feldwerte {
public:
    // Keys are stored in lower case and each lookup lowers the field name, so field names match in
    // any case.
    std::map<QString, QString> fahrer, fahrzeug; // keys in lower case
    std::optional<QString> Fahrer(const QString &feld) const override { return wert(fahrer, feld); }
    std::optional<QString> Fahrzeug(const QString &feld) const override { return wert(fahrzeug, feld); }
    QStringList Felder(const QString &kategorie) const override
    {
        QStringList namen;
        // Only the category "Fahrer" lists the driver keys; any other name lists the vehicle keys,
        // in the map's sorted key order.
        for (const auto &[name, wert] : kategorie == QLatin1String("Fahrer") ? fahrer : fahrzeug)
            namen << name;
        return namen;
    }

private:
    static std::optional<QString> wert(const std::map<QString, QString> &werte, const QString &feld)
    {
        const auto it = werte.find(feld.toLower());
        if (it == werte.end())
            return std::nullopt;
        return it->second;
    }
};

} // namespace

// Each case runs PlatzhalterErsetzen on a fresh text and value set, then checks the text left, how
// the scan ended, and the counts of replaced and faulty placeholders.
TEST(BriefPlatzhalter, ErsetzenNachDerTabelle)
{
    using Ende = ErsetzenErgebnis::Ende;
    struct Fall {
        QString brief;
        QString fahrerName;
        QString ergebnis;
        Ende ende;
        int ersetzt, fehlerhaft;
    };
    // The group name must match exactly, so "<fahrer/...>" stays and counts as faulty while
    // "<Fahrer/name>" finds the lower-case key; a missing field also stays and counts. A "<" with
    // no ">" after it ends the scan uncounted, a faulty placeholder as the last thing in the text
    // ends it with FehlerAmEnde, and an empty text ends with LeererText. Inserted values are not
    // scanned again, so a value that looks like a placeholder, or a lone "<", goes in once.
    const Fall faelle[] = {
        {"Sehr geehrter Herr <Fahrer/Vorname> <Fahrer/Name>, Ihr <Fahrzeug/KfzNr> ist fällig.", "Meier",
         "Sehr geehrter Herr Max Meier, Ihr AB-CD12 ist fällig.", Ende::Fertig, 3, 0},
        {"<fahrer/Name> <Fahrer/name>", "Meier", "<fahrer/Name> Meier", Ende::Fertig, 1, 1},
        {"<Fahrzeug/KfzFarbe> x", "Meier", "<Fahrzeug/KfzFarbe> x", Ende::Fertig, 0, 1},
        {"a < b", "Meier", "a < b", Ende::OhneAbschluss, 0, 0},
        {"x <Fahrzeug/Gibtsnicht>", "Meier", "x <Fahrzeug/Gibtsnicht>", Ende::FehlerAmEnde, 0, 1},
        {"<Fahrer/Name>", "<Fahrer/Name>", "<Fahrer/Name>", Ende::Fertig, 1, 0},
        {"<Fahrer/Name> y", "A <B> C", "A <B> C y", Ende::Fertig, 1, 0},
        {"Gruß <Fahrer/Name>", "Meier", "Gruß Meier", Ende::Fertig, 1, 0},
        {"<Fahrer/Name><Fahrer/Name>", "<", "<<", Ende::Fertig, 2, 0},
        {"", "Meier", "", Ende::LeererText, 0, 0},
        {"a > b <Fahrer Name> c", "Meier", "a > b <Fahrer Name> c", Ende::Fertig, 0, 1},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.brief.toStdString());
        TextAttrappe text(f.brief);
        WerteAttrappe werte;
        // Only the driver's name varies per case; the first name and the vehicle number stay
        // fixed.
        werte.fahrer = {{"vorname", "Max"}, {"name", f.fahrerName}};
        werte.fahrzeug = {{"kfznr", "AB-CD12"}};
        const ErsetzenErgebnis e = PlatzhalterErsetzen(text, werte);
        EXPECT_EQ(text.text, f.ergebnis);
        EXPECT_EQ(e.ende, f.ende);
        EXPECT_EQ(e.ersetzt, f.ersetzt);
        EXPECT_EQ(e.fehlerhaft, f.fehlerhaft);
    }
    // The placeholders left unreplaced are named, each once, with the names their group has.
    {
        // Each placeholder appears twice; the vehicle one names a field the values lack, and the
        // driver one has its group in the wrong case.
        TextAttrappe text(
            QStringLiteral("<Fahrzeug/Kennzeichen> <fahrer/Name> <Fahrzeug/Kennzeichen> <Fahrer/Name>"));
        WerteAttrappe werte;
        werte.fahrer = {{"name", "Meier"}};
        werte.fahrzeug = {{"kfznr", "AB-CD12"}, {"kfzfarbe", "blau"}};
        // The faulty count 3 takes in both uses of the missing vehicle field while the list names
        // it once; the message's lines are separated by carriage returns, and the field names come
        // from Felder in sorted order.
        const ErsetzenErgebnis e = PlatzhalterErsetzen(text, werte);
        EXPECT_EQ(e.nichtErsetzt, QStringList({"<Fahrzeug/Kennzeichen>", "<fahrer/Name>"}));
        EXPECT_EQ(
            Zaehlmeldung(e),
            QStringLiteral("1 Variable wurden erfolgreich ersetzt\r3 fehlerhafte Variable konnten nicht "
                           "ersetzt werden\r\rNicht ersetzt: <Fahrzeug/Kennzeichen>, <fahrer/Name>\r\r"
                           "Eine Variable hat die Form <Fahrer/Feldname> oder <Fahrzeug/Feldname>.\r\r"
                           "Feldnamen für <Fahrzeug/…>: kfzfarbe, kfznr"));
    }
    // With nothing faulty, the message is just the two count lines, without the list and the hint.
    EXPECT_EQ(
        Zaehlmeldung({Ende::Fertig, 2, 0, {}, {}}),
        QStringLiteral(
            "2 Variable wurden erfolgreich ersetzt\r0 fehlerhafte Variable konnten nicht ersetzt werden"));
}
