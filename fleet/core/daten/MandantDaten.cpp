/*
 * Finds the row of the client table whose directory matches the last path component of a storage
 * alias, and copies its fifteen fields into the global MandantDaten in the order of kFelder.
 * verzeichnisName derives that directory from the alias parameters, and MandantDatenLesen walks
 * the table and can leave it open for the caller.
 */
#include "daten/MandantDaten.h"

#include <array>

#include "daten/DataModule1.h"
#include "dbe/Session.h"

namespace fleet {

QStringList MandantDaten = QStringList(15);

namespace {

const std::array<const char *, 15> kFelder{"Mandant", "Name1",    "Name2",      "Name3",      "Strasse",
                                           "Land",    "Plz",      "Ort",        "Telefon",    "Fax",
                                           "Mobil",   "Internet", "Bemerkung1", "Bemerkung2", "Bemerkung3"};

// The directory name of an alias: the last component of its "PATH=" line.
QString verzeichnisName(const dbe::TSession &session, const QString &alias)
{
    const QStringList parameter = session.GetAliasParams(alias);
    if (parameter.isEmpty())
        return {};
    // mid(5) drops the five characters of "PATH=": "PATH=C:\Daten\Datenbk3\" loses its trailing
    // separator and yields "Datenbk3"; with no separator, trenner is -1 and the whole path is
    // returned.
    QString pfad = parameter.first().mid(5);
    while (pfad.endsWith(QLatin1Char('/')) || pfad.endsWith(QLatin1Char('\\')))
        pfad.chop(1);
    const int trenner = std::max(pfad.lastIndexOf(QLatin1Char('/')), pfad.lastIndexOf(QLatin1Char('\\')));
    return pfad.mid(trenner + 1);
}

} // namespace

bool MandantDatenLesen(const QString &alias, bool offenLassen)
{
    // Cleared first, so a false return leaves fifteen empty entries rather than a previous
    // client's values.
    MandantDaten = QStringList(15);
    dbe::TTable &mandanten = DataModule1->TblMandanten;
    const QString verzeichnis = verzeichnisName(mandanten.Session(), alias);
    // Only directories named as MandantVerzeichnis builds them are looked up.
    if (!verzeichnis.startsWith(QStringLiteral("Datenbk")))
        return false;
    bool gefunden = false;
    try {
        // Opening stands on the first row: only a table left open goes back to it.
        if (mandanten.Active())
            mandanten.First();
        else
            mandanten.Open();
        while (!mandanten.Eof()) {
            if (mandanten.FieldByName(QStringLiteral("Verzeichnis"))->AsString() == verzeichnis) {
                for (size_t i = 0; i < kFelder.size(); ++i)
                    MandantDaten[static_cast<int>(i)] =
                        mandanten.FieldByName(QString::fromLatin1(kFelder[i]))->AsString();
                gefunden = true;
                break;
            }
            mandanten.Next();
        }
    } catch (...) {
        // Closed on failure just as on success, unless the caller keeps it open; the exception
        // goes on.
        if (!offenLassen)
            mandanten.Close();
        throw;
    }
    if (!offenLassen)
        mandanten.Close();
    return gefunden;
}

} // namespace fleet
