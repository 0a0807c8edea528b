/*
 * Forecasts the odometer reading at the end of a leasing contract from its start date, length in
 * months and average monthly kilometres: the time left, counted in 30.5-day months to one decimal,
 * times the average, added to the current reading. The overload without a time counts from now.
 */
#include "regeln/LeasingPrognose.h"

#include <QDateTime>

#include "base/GermanFormat.h"

namespace fleet {

void LeasingEndKmStand(const QString &leasingBeginn, int dauerMonate, QString &ergebnis,
                       double schnittKmProMonat, double kmStand, base::TDateTime jetzt)
{
    ergebnis = QStringLiteral("n.v.");
    // "n.v." stays for missing input, a zero average, or a contract already ended.
    if (leasingBeginn.isEmpty() || dauerMonate <= 0 || schnittKmProMonat == 0)
        return;
    const std::optional<base::TDateTime> beginn = base::de::parseDateTime(leasingBeginn);
    if (!beginn) {
        ergebnis = QStringLiteral("Fehler");
        return;
    }
    const base::TDateTime ende = base::incMonth(*beginn, dauerMonate);
    if (jetzt > ende)
        return;
    // Months left with one decimal, as the forecast has always counted them.
    const std::optional<double> restMonate =
        base::de::parseFloat(base::de::formatFixed((ende - jetzt) / 30.5, 1));
    // E.g. 61 days left give 2.0 months; at 1500 km a month the forecast is the reading plus 3000.
    if (!restMonate) {
        ergebnis = QStringLiteral("Fehler");
        return;
    }
    // Kilometres as every figure of the kind: whole, with thousands separators.
    ergebnis = base::de::formatMask(kmStand + schnittKmProMonat * *restMonate, QStringLiteral("#,##0"));
}

void LeasingEndKmStand(const QString &leasingBeginn, int dauerMonate, QString &ergebnis,
                       double schnittKmProMonat, double kmStand)
{
    LeasingEndKmStand(leasingBeginn, dauerMonate, ergebnis, schnittKmProMonat, kmStand,
                      base::fromQDateTime(QDateTime::currentDateTime()));
}

} // namespace fleet
