/*
 * Pure functions behind the due-appointment list: whether an appointment is listed, which colour
 * state its cell gets, and how title clicks pick a sort index and move the marker. Dates compare
 * as whole days by flooring, and every threshold passes through SchwelleLesen.
 */
#include "logik/TerminRegeln.h"

#include <cmath>

namespace fleet::termine {

int SchwelleLesen(int wert)
{
    return wert > 0 ? wert : 0;
}

long long KmGanzzahl(double km)
{
    return std::llround(km);
}

bool DatumFaellig(base::TDateTime faellig, base::TDateTime stichtagVon, base::TDateTime stichtagBis,
                  int vorwarnTage)
{
    // Example: due on day 100 with 7 warning days gives day 93, listed for a period from day 90 to
    // day 95.
    const double tag = std::floor(faellig) - SchwelleLesen(vorwarnTage);
    return std::floor(stichtagVon) <= tag && tag <= std::floor(stichtagBis);
}

bool KmFaellig(double faelligKm, double kmStand, int vorwarnKm)
{
    return kmStand >= faelligKm - SchwelleLesen(vorwarnKm);
}

Zellzustand DatumZustand(base::TDateTime faellig, base::TDateTime stichtagBis, int ueberzogenTage)
{
    const double tag = std::floor(faellig);
    const double bis = std::floor(stichtagBis);
    if (tag > bis)
        return Zellzustand::Vorwarnzeit;
    // Example: stichtagBis day 100 with 5 overdue days warns for due days up to 94; days 95 to 100
    // stay plain.
    if (tag < bis - SchwelleLesen(ueberzogenTage))
        return Zellzustand::Warnung;
    return Zellzustand::Normal;
}

Zellzustand KmZustand(double faelligKm, double kmStand, int ueberzogenKm)
{
    if (kmStand < faelligKm)
        return Zellzustand::Vorwarnzeit;
    // Example: due at 50000 km with 1000 overdue km, a reading of 51000 stays plain and 51000.1
    // warns.
    if (faelligKm + SchwelleLesen(ueberzogenKm) < kmStand)
        return Zellzustand::Warnung;
    return Zellzustand::Normal;
}

QString ZustandName(Zellzustand zustand, bool mitInfo)
{
    QString name;
    if (zustand == Zellzustand::Vorwarnzeit)
        name = QStringLiteral("Vorwarnzeit");
    else if (zustand == Zellzustand::Warnung)
        name = QStringLiteral("Warnung");
    if (mitInfo)
        name += QStringLiteral("MitInfo");
    return name;
}

std::optional<QString> SortIndexFuerFeld(const QString &feld, const QString &slot)
{
    if (feld.compare(QLatin1String("Info"), Qt::CaseInsensitive) == 0 ||
        feld.compare(QLatin1String("KfzKmStand"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    if (feld.compare(QLatin1String("KfzNr"), Qt::CaseInsensitive) == 0)
        return QString();
    return slot;
}

QString TitelOhneMarke(const QString &titel)
{
    // mid(2) drops the star and the character after it, which TitelMitMarke sets to a space.
    return titel.startsWith(QLatin1Char('*')) ? titel.mid(2) : titel;
}

QString TitelMitMarke(const QString &titel)
{
    return titel.startsWith(QLatin1Char('*')) ? titel : QStringLiteral("* ") + titel;
}

bool NotizVeraltet(const std::optional<QString> &gelisteterWert, const QString &notizWert)
{
    return gelisteterWert && !gelisteterWert->isEmpty() && *gelisteterWert != notizWert;
}

bool WerkstattTerminNah(base::TDateTime vereinbart, base::TDateTime heute)
{
    const double tag = std::floor(vereinbart);
    const double t = std::floor(heute);
    return t <= tag && tag <= t + 3;
}

} // namespace fleet::termine
