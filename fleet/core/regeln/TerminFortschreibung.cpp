/*
 * Rolls vehicle appointments forward. An interval is read from the general settings table, parsed
 * as a German-formatted number and rounded to whole units, then moves a due date by months or an
 * odometer reading by kilometres. TerminFortschreibenAusfuehren refreshes the current vehicle and
 * checks rights, due value and interval. It computes the new value before deleting the old value's
 * note, then edits and posts the vehicle. NaechstesTerminDatum applies the same interval lookup to
 * a date by kind name. Range checks keep month shifts within the years 1 to 9999 and odometer sums
 * within 32 bits.
 */
#include "regeln/TerminFortschreibung.h"

#include <cmath>
#include <limits>

#include "daten/DataModule1.h"
#include "dbe/Table.h"
#include "regeln/TerminNotizen.h"
#include "regeln/Terminarten.h"
#include "ui/Messages.h"

namespace fleet {

bool TerminMeldungZeigen = false;

namespace {

// Whether a date moved by that many months stays within the years 1 to 9999.
bool imKalender(base::TDateTime datum, qint64 monate)
{
    // Ten thousand years or more can land inside the calendar from no year. Rejecting them first
    // also keeps any accepted count within int for the casts the callers make.
    if (std::llabs(monate) > 12 * 10000)
        return false;
    int jahr = 0, monat = 0, tag = 0;
    base::decodeDate(datum, jahr, monat, tag);
    // Months counted from January of year 0. For example, 15.03.2024 plus 10 months gives 2024*12
    // + 2 + 10 = 24300, which is January 2025. The valid range runs from 12 (January of year 1) to
    // 119999 (December 9999).
    const qint64 ziel = qint64(jahr) * 12 + (monat - 1) + monate;
    return ziel >= 12 && ziel < qint64(10000) * 12;
}

// The settings' interval as text; empty when missing or unreadable.
QString intervallText(const QString &feld)
{
    dbe::TTable &einstellungen = DataModule1->TTblEinstellungenAllgem;
    if (feld.isEmpty() || !einstellungen.Active() || einstellungen.IsEmpty())
        return {};
    const dbe::TField *f = einstellungen.FindField(feld);
    return f ? f->AsString() : QString();
}

// The interval as a whole number; none when the text holds no number.
std::optional<qint64> intervallZahl(const QString &text)
{
    bool ok = false;
    // "1,5" reads as 1.5 and rounds to 2. The 1e15 bound keeps llround within qint64.
    const double wert = QLocale(QLocale::German).toDouble(text, &ok);
    if (!ok || !std::isfinite(wert) || std::fabs(wert) > 1e15)
        return std::nullopt;
    return std::llround(wert);
}

} // namespace

base::TDateTime TerminDatumWeiter(base::TDateTime datum, int monate)
{
    return base::incMonth(datum, monate);
}

std::optional<qint32> TerminKmWeiter(qint64 stand, qint64 intervall)
{
    const qint64 summe = stand + intervall;
    if (summe < std::numeric_limits<qint32>::min() || summe > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(summe);
}

QString TerminIntervallFeld(const QString &name)
{
    // The first kind with a matching date name wins. Kinds without a date name are skipped, so an
    // empty name yields an empty field.
    for (const Terminart &art : Terminarten())
        if (!art.datumName.isEmpty() && art.datumName == name)
            return art.intervall;
    return {};
}

void NaechstesTerminDatum(base::TDateTime &datum, const QString &name)
{
    const std::optional<qint64> n = intervallZahl(intervallText(TerminIntervallFeld(name)));
    // A missing field gives empty text, which fails to parse, so the date stays unchanged.
    if (!n || !imKalender(datum, *n))
        return;
    datum = TerminDatumWeiter(datum, static_cast<int>(*n));
}

QString TerminFortschreibungFehlerText(const Terminart &art, const QString &beschriftung)
{
    return QStringLiteral("Terminfortschreibung nicht möglich - Sie haben entweder keinen ") +
           (art.wort.isEmpty() ? beschriftung : art.wort) +
           QStringLiteral(" eingetragen oder kein entsprechendes Terminintervall im Einstellungen-Formular "
                          "definiert.");
}

QString TerminFortschreibungErfolgText(const Terminart &art, const QString &beschriftung)
{
    return (art.wort.isEmpty() ? beschriftung : art.wort) + QStringLiteral(" erfolgreich fortgeschrieben.");
}

void TerminFortschreibenAusfuehren(const QString &edit, const TerminFortschreibungUmfeld &umfeld)
{
    dbe::TTable &fahrzeug = DataModule1->TTblMain;
    // A half-edited vehicle is posted (or cancelled) here, not lost.
    fahrzeug.Refresh();
    if (umfeld.nurLesen) {
        ui::messages().information(QStringLiteral("Sie haben nur Leserechte!"));
        return;
    }
    const Terminart *art = TerminartZuEdit(edit);
    if (!art)
        return;
    // The label's caption is asked for only when the kind has no word of its own and a callback is
    // given.
    const QString beschriftung =
        art->wort.isEmpty() && umfeld.beschriftung ? umfeld.beschriftung(art->label) : QString();
    const auto fehlschlag = [&] {
        ui::messages().warning(TerminFortschreibungFehlerText(*art, beschriftung));
    };

    dbe::TField *faellig = fahrzeug.FieldByName(art->stammFeld);
    const QString alterWert = faellig->AsString();
    // With no due value there is nothing to roll forward. The warning is shown and the vehicle
    // stays untouched.
    if (alterWert.isEmpty())
        return fehlschlag();
    const QString intervall = intervallText(art->intervall);
    const std::optional<qint64> n = intervallZahl(intervall);
    if (intervall.isEmpty() || !n)
        return fehlschlag();

    // The new value before the note goes: a roll-forward that ends without one keeps it.
    QVariant neuerWert;
    if (art->km) {
        // The stored reading is rounded first. For example, 14999.6 with an interval of 15000
        // gives 30000.
        const std::optional<qint32> stand = TerminKmWeiter(std::llround(faellig->AsFloat()), *n);
        if (!stand) {
            ui::messages().error(QStringLiteral("Integer-Überlauf"));
            return;
        }
        neuerWert = static_cast<double>(*stand);
    } else {
        // Months beyond the calendar's years give no date: the same warning as a missing interval.
        const base::TDateTime alt = faellig->AsDateTime();
        if (!imKalender(alt, *n))
            return fehlschlag();
        neuerWert = TerminDatumWeiter(alt, static_cast<int>(*n));
    }

    // The note is keyed by vehicle number, kind name and the old value. It is removed only after
    // every check has passed, just before the edit.
    TerminInfoLoeschen(fahrzeug.FieldByName(QStringLiteral("KfzNr"))->AsString(), art->terminName(),
                       alterWert, &fahrzeug.Session());
    fahrzeug.Edit();
    if (art->km)
        faellig->SetAsFloat(neuerWert.toDouble());
    else
        faellig->SetAsDateTime(neuerWert.toDouble());
    fahrzeug.Post();
    if (umfeld.meldungZeigen)
        ui::messages().information(TerminFortschreibungErfolgText(*art, beschriftung));
}

} // namespace fleet
