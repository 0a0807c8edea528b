/*
 * Supplies the data for the dispatch chart. DispoSichtTage turns the view data into a day range,
 * where mode 5 and invalid ranges use open ends. DispoBalkenLesen reads the bars through its own
 * table on the bookings. That table carries the bookings table's master link, filter, record
 * filter and vehicle set, plus a date filter from tageFilter. DispoFenster picks the visible span
 * of laenge days inside the view range.
 */
#include "regeln/DispoZeitleiste.h"

#include <algorithm>
#include <cmath>

#include "base/GermanFormat.h"
#include "dbe/Table.h"
#include "regeln/DispoAuslastung.h"

namespace fleet {

// The five key fields, separated by semicolons, in the same order as each bar's schluessel values.
const QString DispoSchluesselFelder = QStringLiteral("Kfznr;DatumVon;DatumBis;UhrzeitVon;UhrzeitBis");

namespace {

QString zitiert(double tag)
{
    return QLatin1Char('\'') + base::de::formatDate(std::floor(tag)) + QLatin1Char('\'');
}

// The bookings that touch the days; one without an end lasts its first day,
// as the booking rules complete it when it is saved.
QString tageFilter(const DispoTage &t)
{
    // A non-finite end leaves its condition out, so a range open at both ends gives an empty
    // filter. With days 10–12, a booking 8–11 passes and one starting on 13 does not.
    QStringList teile;
    if (std::isfinite(t.von))
        teile << QStringLiteral("((DatumBis >= ") + zitiert(t.von) +
                     QStringLiteral(") or ((DatumBis = '') and (DatumVon >= ") + zitiert(t.von) +
                     QStringLiteral(")))");
    if (std::isfinite(t.bis))
        teile << QStringLiteral("(DatumVon <= ") + zitiert(t.bis) + QLatin1Char(')');
    return teile.join(QStringLiteral(" and "));
}

// A total order of key values: blank first, numbers (dates, times) by value, texts by their characters.
int wertVergleich(const QVariant &a, const QVariant &b)
{
    const bool leerA = !a.isValid() || a.isNull(), leerB = !b.isValid() || b.isNull();
    // A blank value sorts before any other; two blanks are equal. For example, blank a against
    // filled b gives 1 − 0 … that is, int(false) − int(true) = −1.
    if (leerA || leerB)
        return int(leerB) - int(leerA);
    const bool textA = a.typeId() == QMetaType::QString, textB = b.typeId() == QMetaType::QString;
    // Numbers sort before texts.
    if (textA != textB)
        return textA ? 1 : -1;
    if (textA)
        return a.toString().compare(b.toString());
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : y < x ? 1 : 0;
}

bool schluesselVor(const QVariantList &a, const QVariantList &b)
{
    // Compares value by value; when one key is a prefix of the other, the shorter key comes first.
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (const int c = wertVergleich(a[i], b[i]); c != 0)
            return c < 0;
    return a.size() < b.size();
}

double zeit(const dbe::TField *f)
{
    return f->IsNull() ? 0.0 : f->AsDateTime();
}

} // namespace

DispoTage DispoSichtTage(const DispoSichtDaten &sicht)
{
    // Mode 5 runs from today with no end.
    if (sicht.modus == 5)
        return {std::floor(sicht.heute), DispoTage{}.bis};
    const DispoPeriode p = DispoZeitraum(sicht);
    // A negative hour count means the period could not be formed, so the default, open range is
    // returned.
    if (p.stunden < 0)
        return {};
    return {p.von, p.bis};
}

DispoBalkenLesung DispoBalkenLesen(const dbe::TTable &dispo, const DispoTage &tage, int hoechstens)
{
    DispoBalkenLesung lesung;
    if (!dispo.Active())
        return lesung;
    // A separate table, so TTblDispo keeps its position and its scroll rules do not run.
    dbe::TTable t(&dispo.Session());
    t.SetDatabaseName(dispo.DatabaseName());
    t.SetTableName(dispo.TableName());
    t.SetMasterSource(dispo.MasterSource());
    t.SetMasterFields(dispo.MasterFields());
    QString filter = tageFilter(tage);
    // The bookings table's filter text, record filter and vehicle set are carried over only while
    // it is filtered; its filter text is put in parentheses before the date condition.
    if (dispo.Filtered()) {
        if (!dispo.Filter().isEmpty())
            filter = filter.isEmpty() ? dispo.Filter()
                                      : QLatin1Char('(') + dispo.Filter() + QStringLiteral(") and ") + filter;
        t.OnFilterRecord = dispo.OnFilterRecord;
        t.SetFieldValues(dispo.FieldValues());
    }
    t.SetFilter(filter);
    t.SetFiltered(true);
    t.Open();
    const auto feld = [&t](const char *name) { return t.FieldByName(QString::fromLatin1(name)); };
    const dbe::TField *kfz = feld("Kfznr"), *von = feld("DatumVon"), *bis = feld("DatumBis"),
                      *uhrVon = feld("UhrzeitVon"), *uhrBis = feld("UhrzeitBis"),
                      *beginn = feld("DatumUhrzeitVon"), *ende = feld("DatumUhrzeitBis");
    // Read as the storage holds the rows (the fastest way through every booking
    // of all vehicles), then put in the order of the table's key.
    t.ScanRows([&] {
        ++lesung.gelesen;
        // At the limit the scan stops and the list is marked incomplete. The count includes that
        // last row, so it ends at hoechstens + 1.
        if (lesung.balken.size() >= hoechstens) {
            lesung.vollstaendig = false;
            return false;
        }
        DispoBalken b;
        b.schluessel = {kfz->Value(), von->Value(), bis->Value(), uhrVon->Value(), uhrBis->Value()};
        b.kfzNr = kfz->AsString();
        // The derived begin and end, or the key's date and time when a row lacks them.
        const double ersterTag = std::floor(zeit(von));
        const double letzterTag = bis->IsNull() ? ersterTag : std::floor(zeit(bis));
        b.beginn = beginn->IsNull() ? ersterTag + zeit(uhrVon) : zeit(beginn);
        b.ende = ende->IsNull() ? letzterTag + zeit(uhrBis) : zeit(ende);
        lesung.balken.append(b);
        return true;
    });
    // Only a complete list is sorted; an incomplete one stays in storage order.
    if (lesung.vollstaendig)
        std::sort(lesung.balken.begin(), lesung.balken.end(), [](const DispoBalken &a, const DispoBalken &b) {
            return schluesselVor(a.schluessel, b.schluessel);
        });
    return lesung;
}

DispoTage DispoFenster(const DispoTage &sicht, const std::optional<DispoTage> &bisher,
                       const std::optional<DispoTage> &markiert, base::TDateTime heute, int laenge)
{
    // Ranges with both ends inclusive overlap when each starts no later than the other ends.
    const auto beruehrt = [](const DispoTage &a, const DispoTage &b) {
        return a.von <= b.bis && b.von <= a.bis;
    };
    const auto innerhalb = [&sicht](const DispoTage &f) { return f.von >= sicht.von && f.bis <= sicht.bis; };
    // The previous span stays when it lies inside the view and touches the marked booking, or when
    // nothing is marked, so the chart does not jump.
    if (bisher && innerhalb(*bisher) && (!markiert || beruehrt(*bisher, *markiert)))
        return *bisher;
    // The start is the marked booking's first day, else the view's start, else today.
    double anfang = markiert                   ? std::floor(markiert->von)
                    : std::isfinite(sicht.von) ? sicht.von
                                               : std::floor(heute);
    // For example, view 1–30, length 7 and a marked start on 28 give min(28, 24) = 24 and a span
    // of 24–30. A view 1–3 gives max(−3, 1) = 1 and a span of 1–3.
    if (std::isfinite(sicht.bis))
        anfang = std::min(anfang, sicht.bis - laenge + 1);
    anfang = std::max(anfang, sicht.von);
    return {anfang, std::min(anfang + laenge - 1, sicht.bis)};
}

} // namespace fleet
