/*
 * Reads the monthly evaluation's inputs from the database and writes its result back. One path
 * walks one vehicle's cursors row by row. The path for all vehicles first checks with
 * MonatsEingabenLesbar that the cursors show what SQL statements can reproduce.
 * MonatsEingabenLesen then reads every vehicle at once, ordering the rows as the cursor would,
 * from the table's index and primary-key fields, with the German collation only when the
 * connection registers it. MonatsauswertungSpeichern stores the shared result under a whole-table
 * lock, replacing an existing row inside one transaction.
 */
#include "regeln/MonatsauswertungDaten.h"

#include "base/DateTime.h"
#include "daten/Aliase.h"
#include "daten/ControlsFrei.h"
#include "daten/TabellenRoutinen.h"
#include "dbe/Field.h"
#include "dbe/Query.h"
#include "dbe/Session.h"
#include "dbe/Table.h"
#include "dbe/detail/Cursor.h"
#include "dbe/detail/TextCollation.h"
#include "ui/Messages.h"

namespace fleet {

namespace {

dbe::TField *feld(dbe::TDataSet &d, const char *name)
{
    return d.FieldByName(QString::fromLatin1(name));
}

// Releases the whole-table lock however the save ends.
class SperreFrei {
public:
    // The lock is taken before construction; this object only releases it.
    explicit SperreFrei(dbe::TTable &t) : t_(t) {}
    // Runs on every exit from the save after the lock, including an exception from Post or Commit.
    ~SperreFrei() { TabelleEntsperren(t_); }
    // Copying is forbidden so the table is unlocked exactly once.
    SperreFrei(const SperreFrei &) = delete;
    SperreFrei &operator=(const SperreFrei &) = delete;

private:
    dbe::TTable &t_;
};

// The order of a table's cursor: its index fields, then the primary key's others.
QStringList reihenfolgeFelder(const dbe::TTable &t)
{
    // The active index's fields come first, then the primary key (the IndexDef without a name)
    // adds those still missing, compared case-insensitively. An index KfzNr, BelegDatum with a
    // primary key KfzNr, Nr gives KfzNr, BelegDatum, Nr.
    QStringList felder = t.IndexFields();
    for (const dbe::IndexDef &ix : t.IndexDefs())
        if (ix.name.isEmpty())
            for (const QString &f : ix.fields)
                if (!felder.contains(f, Qt::CaseInsensitive))
                    felder << f;
    return felder;
}

// The same as a statement's ORDER BY, the row's identity last; text in the
// cursor's German order where the connection knows it (receipt numbers of
// one day: "a-7" before "B-8", "Ä-1" before "B-2"), else as stored. The
// vehicle number, by which the rows are taken apart as stored, keeps the
// storage's order, so that its index still serves.
QString reihenfolge(const dbe::TTable &t, bool deutsch)
{
    QStringList teile;
    for (const QString &f : reihenfolgeFelder(t)) {
        QString teil = dbe::QuotedName(f);
        const dbe::TField *feld = t.FindField(f);
        // Only text and memo fields get the collation, and KfzNr never does.
        if (deutsch && feld && f.compare(QStringLiteral("KfzNr"), Qt::CaseInsensitive) != 0 &&
            (feld->DataType() == dbe::TFieldType::ftString || feld->DataType() == dbe::TFieldType::ftMemo))
            teil += QStringLiteral(" COLLATE ") + QLatin1String(dbe::detail::kTextCollation);
        teile << teil;
    }
    // rowid breaks any remaining tie, so rows with equal keys keep their stored order.
    teile << QStringLiteral("rowid");
    return teile.join(QStringLiteral(", "));
}

// The rows of one statement, each handed over with the query on it.
void zeilenLesen(const dbe::TTable &tabelle, const QString &anweisung,
                 const std::function<void(dbe::TQuery &)> &je)
{
    // Runs on its own query object on the table's session and database rather than on the table's
    // cursor.
    dbe::TQuery q(&tabelle.Session());
    q.SetDatabaseName(tabelle.DatabaseName());
    q.SetSQL({anweisung});
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        je(q);
    q.Close();
}

QString zahl(double wert)
{
    // Seventeen significant digits let a date double pass through the SQL text without losing
    // precision.
    return QString::number(wert, 'g', 17);
}

// Whether the statements on the table's database compare text in the layer's German order.
bool deutscheReihenfolge(const dbe::TTable &t)
{
    // Any row returned for the collation name means the connection knows it.
    bool bekannt = false;
    zeilenLesen(t,
                QStringLiteral("SELECT 1 FROM pragma_collation_list WHERE name = '%1'")
                    .arg(QLatin1String(dbe::detail::kTextCollation)),
                [&bekannt](dbe::TQuery &) { bekannt = true; });
    return bekannt;
}

} // namespace

bool MonatsEingabenLesbar(const dbe::TTable &kosten, const dbe::TTable *touren)
{
    // A cursor qualifies only when it is open, unfiltered and linked to its master by KfzNr alone.
    const auto zeigtAlle = [](const dbe::TTable &t) {
        return t.Active() && t.cursor() && !t.cursor()->filtered() && t.MasterSource() &&
               t.MasterFields().compare(QStringLiteral("KfzNr"), Qt::CaseInsensitive) == 0;
    };
    if (!zeigtAlle(kosten) || (touren && !zeigtAlle(*touren)))
        return false;
    const QStringList felder = reihenfolgeFelder(kosten);
    // Cost rows must be ordered by KfzNr and then BelegDatum, so that the rows before a month come
    // before the month's rows, as the odometer rule expects.
    return felder.size() >= 2 && felder[0].compare(QStringLiteral("KfzNr"), Qt::CaseInsensitive) == 0 &&
           felder[1].compare(QStringLiteral("BelegDatum"), Qt::CaseInsensitive) == 0;
}

MonatsEingaben MonatsEingabenLesen(dbe::TTable &kosten, dbe::TTable *touren, int jahr, int monat,
                                   const std::function<void()> &gelesen)
{
    const auto teil = [&gelesen] {
        if (gelesen)
            gelesen();
    };
    MonatsEingaben e;
    // Both maps stay empty.
    if (monat < 1 || monat > 12)
        return e; // no row is in such a month
    // Saves pending edits, so the statements see the same data as the cursors.
    kosten.CheckBrowseMode();
    if (touren)
        touren->CheckBrowseMode();
    // The month is the half-open range from its first day up to the next month's first day.
    // December ends at January of the following year.
    const double anfang = base::encodeDate(jahr, monat, 1);
    const double ende = monat == 12 ? base::encodeDate(jahr + 1, 1, 1) : base::encodeDate(jahr, monat + 1, 1);
    const QString kfzNr = dbe::QuotedName(QStringLiteral("KfzNr"));
    const QString imMonat = QStringLiteral(" WHERE %1 >= %2 AND %1 < %3 ORDER BY ");

    const QString kostenTabelle = dbe::QuotedTableName(kosten.TableName());
    const QString belegDatum = dbe::QuotedName(QStringLiteral("BelegDatum"));
    const QString kmStand = dbe::QuotedName(QStringLiteral("Mwst"));
    // This column order fixes the Fields indices below: 0 vehicle, 1 date, 2 reading, 3 litres, 4
    // to 13 the ten cost kinds.
    QStringList spalten{kfzNr, belegDatum, kmStand, dbe::QuotedName(QStringLiteral("Benzin/Liter"))};
    for (const char *f : kKostenFelder)
        spalten << dbe::QuotedName(QString::fromLatin1(f));
    zeilenLesen(kosten,
                QStringLiteral("SELECT ") + spalten.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                    kostenTabelle + imMonat.arg(belegDatum, zahl(anfang), zahl(ende)) +
                    reihenfolge(kosten, deutscheReihenfolge(kosten)),
                [&e](dbe::TQuery &q) {
                    KostenZeile z;
                    z.BelegDatum = q.Fields(1)->AsDateTime();
                    z.Mwst = q.Fields(2)->AsFloat();
                    z.Liter = q.Fields(3)->AsFloat();
                    for (int i = 0; i < kKostenArten; ++i)
                        z.Betraege[i] = q.Fields(4 + i)->AsFloat();
                    // Rows are grouped by vehicle. Appending keeps each vehicle's rows in the
                    // statement's order.
                    e.Kosten[q.Fields(0)->AsString()].push_back(z);
                });
    teil();
    // The rows before the month come first in the cursor (a blank date too);
    // the odometer rule takes only the highest of their readings.
    zeilenLesen(kosten,
                QStringLiteral("SELECT %1, MAX(%2) FROM %3 WHERE %4 < %5 OR %4 IS NULL GROUP BY %1")
                    .arg(kfzNr, kmStand, kostenTabelle, belegDatum, zahl(anfang)),
                [&e, anfang](dbe::TQuery &q) {
                    // The highest reading per vehicle among rows dated before the month or
                    // undated.
                    auto it = e.Kosten.find(q.Fields(0)->AsString());
                    if (it == e.Kosten.end())
                        return; // without rows in the month the readings before count for nothing
                    KostenZeile vorher;
                    // A date before the month's start, so ImMonat rejects this row and
                    // KmAusKmStaenden takes its reading as A.
                    vorher.BelegDatum = anfang - 1;
                    vorher.Mwst = q.Fields(1)->AsFloat();
                    // Put in front, so it comes before the month's rows as the cursor's earlier
                    // rows would.
                    it->insert(it->begin(), vorher);
                });
    teil();

    if (touren) {
        const QString datum = dbe::QuotedName(QStringLiteral("Datum"));
        zeilenLesen(*touren,
                    QStringLiteral("SELECT %1, %2, %3, %4 FROM %5")
                            .arg(kfzNr, datum, dbe::QuotedName(QStringLiteral("GefahrenKm")),
                                 dbe::QuotedName(QStringLiteral("Ertrag")),
                                 dbe::QuotedTableName(touren->TableName())) +
                        imMonat.arg(datum, zahl(anfang), zahl(ende)) +
                        reihenfolge(*touren, deutscheReihenfolge(*touren)),
                    [&e](dbe::TQuery &q) {
                        // Columns 1 to 3 are the date, kilometres and revenue, as selected above.
                        e.Touren[q.Fields(0)->AsString()].push_back(
                            {q.Fields(1)->AsDateTime(), q.Fields(2)->AsFloat(), q.Fields(3)->AsFloat()});
                    });
        teil();
    }
    return e;
}

std::vector<KostenZeile> KostenZeilenLesen(dbe::TDataSet &kosten)
{
    std::vector<KostenZeile> zeilen;
    ControlsFrei frei(kosten);
    dbe::TField *datum = feld(kosten, "BelegDatum");
    dbe::TField *stand = feld(kosten, "Mwst");
    dbe::TField *liter = feld(kosten, "Benzin/Liter");
    std::array<dbe::TField *, kKostenArten> betraege{};
    for (int i = 0; i < kKostenArten; ++i)
        betraege[i] = feld(kosten, kKostenFelder[i]);
    // Starts at the first row whatever the current position.
    kosten.First();
    while (!kosten.Eof()) {
        KostenZeile z;
        z.BelegDatum = datum->AsDateTime();
        z.Mwst = stand->AsFloat();
        z.Liter = liter->AsFloat();
        for (int i = 0; i < kKostenArten; ++i)
            z.Betraege[i] = betraege[i]->AsFloat();
        zeilen.push_back(z);
        kosten.Next();
    }
    return zeilen;
}

std::vector<TourZeile> TourZeilenLesen(dbe::TDataSet &touren)
{
    std::vector<TourZeile> zeilen;
    ControlsFrei frei(touren);
    dbe::TField *datum = feld(touren, "Datum");
    dbe::TField *km = feld(touren, "GefahrenKm");
    dbe::TField *ertrag = feld(touren, "Ertrag");
    touren.First();
    while (!touren.Eof()) {
        zeilen.push_back({datum->AsDateTime(), km->AsFloat(), ertrag->AsFloat()});
        touren.Next();
    }
    return zeilen;
}

std::array<double, kStammBetraege> StammbetraegeLesen(dbe::TDataSet &stamm)
{
    std::array<double, kStammBetraege> werte{};
    for (int i = 0; i < kStammBetraege; ++i)
        werte[i] = feld(stamm, kStammFelder[i])->AsFloat();
    return werte;
}

QString Monatsname(int monat)
{
    static const char *const kNamen[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                         "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    // Month 0, 13 or any other value outside 1 to 12 gives an empty string.
    return monat >= 1 && monat <= 12 ? QString::fromUtf8(kNamen[monat - 1]) : QString();
}

void MonatsauswertungSpeichern(dbe::TTable &sperre, dbe::TTable &alle, const QString &kfzNr,
                               std::uint16_t jahr, std::uint16_t monat,
                               const std::function<void()> &neuBerechnen)
{
    // A reference to the shared result, so after neuBerechnen refills it, the checks and writes
    // below see the new values.
    const TMonatsauswertungErgebnis &e = MonatsauswertungErgebnis;
    if (e.KfzNr != kfzNr || e.AuswertungsJahr != jahr || e.AuswertungsMonat != monat)
        neuBerechnen();

    // If the question is declined, nothing is locked or written.
    if (!ui::messages().question(QStringLiteral("Möchten Sie die aktuelle Monatsauswertung speichern")))
        return;
    if (!TabelleSperren(sperre)) {
        ui::messages().error(QStringLiteral(
            "Gewünschte Tabelle konnte nicht gesperrt werden - versuchen Sie es gleich noch einmal"));
        return;
    }
    SperreFrei frei(sperre);

    const QString jahrText = QString::number(e.AuswertungsJahr);
    const QString monatText = Monatsname(e.AuswertungsMonat);
    // Refreshing after the lock lets FindKey see rows that other workstations saved before it.
    alle.Refresh();
    const bool vorhanden =
        alle.FindKey({e.KfzNr, jahrText, static_cast<double>(e.AuswertungsMonat), monatText});
    if (vorhanden && !ui::messages().question(QStringLiteral("Eine Auswertung für diesen Monat ist schon "
                                                             "gespeichert - möchten Sie die vorhandene "
                                                             "Auswertung überschreiben")))
        return;

    {
        // The delete and the append are committed together. An exception before Commit leaves
        // neither in place.
        dbe::TTransaction transaktion(alle.Session(), alle.DatabaseName());
        if (vorhanden)
            alle.Delete();
        alle.Append();
        auto setze = [&alle](const char *name, double wert) { feld(alle, name)->SetAsFloat(wert); };
        auto geld = [&setze](const char *name, base::Currency wert) { setze(name, wert.toDouble()); };
        feld(alle, "KfzNr")->SetAsString(e.KfzNr);
        feld(alle, "AuswJahr")->SetAsString(jahrText);
        // The month number is written through the float setter.
        setze("AuswMonatNum", e.AuswertungsMonat);
        feld(alle, "AuswMonatText")->SetAsString(monatText);
        setze("GefKilometer", e.GefKilometer);
        geld("GesamtKosten", e.GesamtKosten);
        geld("GesamtKostenProKm", e.GesamtKostenProKm);
        setze("VerbrauchLiter", e.VerbrauchLiter);
        geld("VerbrauchKosten", e.VerbrauchKosten);
        setze("VerbrauchLiterPro100Km", e.VerbrauchLiterPro100Km);
        geld("ReparaturKosten", e.ReparaturKosten);
        geld("WartungKosten", e.WartungKosten);
        geld("UntersuchungKosten", e.UntersuchungKosten);
        geld("ReifenKosten", e.ReifenKosten);
        geld("PflegeKosten", e.PflegeKosten);
        geld("SonstigeKosten", e.SonstigeKosten);
        geld("Sonstige2Kosten", e.Sonstige2Kosten);
        geld("Sonstige3Kosten", e.Sonstige3Kosten);
        geld("Sonstige4Kosten", e.Sonstige4Kosten);
        geld("Ertrag", e.Ertrag);
        try {
            alle.Post();
        } catch (...) {
            // Drops the half-made row before the exception leaves the transaction's scope.
            alle.Cancel();
            throw; // the transaction rolls the delete back
        }
        transaktion.Commit();
    }
    ui::messages().information(QStringLiteral("Die Monatsauswertung wurde gespeichert"));
    // The locked table is refreshed so its view shows the new row.
    sperre.Refresh();
}

} // namespace fleet
