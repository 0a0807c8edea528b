/*
 * Rolls vehicle appointments forward from the due list, either the one marked cell or every
 * appointment of the marked vehicles. Both entry points refuse under read-only rights or an empty
 * list and ask for confirmation. They then run their work inside gesperrt, which locks the main
 * vehicle table, silences appointment messages and freezes its controls, and restores all three on
 * every way out. After the work it rebuilds the list through the callback given at construction.
 */
#include "logik/TerminFortschreibung.h"

#include "daten/DataModule1.h"
#include "daten/Einstellungswerte.h"
#include "daten/TabellenRoutinen.h"
#include "dienste/DetailFensterZugriff.h"
#include "regeln/NurLeseModus.h"
#include "regeln/TerminFortschreibung.h"
#include "regeln/Terminarten.h"
#include "ui/Messages.h"

namespace fleet::termine {

namespace {

// True for the columns that hold the vehicle, its note or its reading rather than an appointment
// kind; compared without case.
bool festesFeld(const QString &feld)
{
    for (const char *f : {"KfzNr", "Info", "KfzKmStand"})
        if (feld.compare(QLatin1String(f), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

TerminFortschreibung::TerminFortschreibung(TDataModule1 &dm, std::function<void()> listeNeuAufbauen)
    : dm_(dm), neuAufbauen_(std::move(listeNeuAufbauen))
{
}

// Shows the read-only notice itself, so callers just return on true.
bool TerminFortschreibung::nurLesen() const
{
    if (NurLesen || LeseModus) {
        ui::messages().information(QStringLiteral("Sie haben nur Leserechte!"));
        return true;
    }
    return false;
}

void TerminFortschreibung::Einzeltermin(bool listeLeer, const FortschreibZelle &z)
{
    if (nurLesen())
        return;
    if (listeLeer) {
        ui::messages().information(QStringLiteral("Es befinden sich keine Fahrzeugtermine in der Tabelle"));
        return;
    }
    // A column with no appointment kind yields nullptr, so together with the fixed fields this
    // rejects any click outside an appointment cell.
    const Terminart *art = TerminartZuFeld(z.feld);
    if (festesFeld(z.feld) || !art) {
        ui::messages().information(QStringLiteral("Es ist kein einzelner Termin markiert - bitte klicken Sie "
                                                  "zunächst in das gewünschte Terminfeld"));
        return;
    }
    if (z.wert.isEmpty()) {
        ui::messages().information(QStringLiteral("Dieses Terminfeld ist leer.."));
        return;
    }
    if (!ui::messages().question(
            QStringLiteral("Möchten Sie wirklich den ") + z.titel + QStringLiteral("-Termin ") + z.wert +
            QStringLiteral(" des markierten Fahrzeugs ") + z.kfzNr + QStringLiteral(" fortschreiben")))
        return;
    gesperrt(QStringLiteral("Haupttabelle konnte zur Zeit für die folgende Änderung nicht gesperrt werden - "
                            "versuchen Sie es gleich noch einmal.."),
             [&] {
                 // Only the clicked kind's field is passed, so the vehicle's other appointments
                 // stay as they are; false means Locate missed the vehicle.
                 if (!fahrzeugFortschreiben(z.kfzNr, {art->feld}))
                     ui::messages().information(QStringLiteral("Das Fahrzeug ") + z.kfzNr +
                                                QStringLiteral(" wurde nicht gefunden - es wird kein Termin "
                                                               "fortgeschrieben"));
             });
}

void TerminFortschreibung::MarkierteFahrzeuge(bool listeLeer,
                                              const std::function<QList<FortschreibZeile>()> &zeilen)
{
    if (nurLesen())
        return;
    if (listeLeer) {
        ui::messages().information(QStringLiteral("Es befinden sich keine Fahrzeugtermine in der Tabelle"));
        return;
    }
    if (!ui::messages().question(
            QStringLiteral("Möchten Sie wirklich alle Termine der markierten Fahrzeuge fortschreiben")))
        return;
    gesperrt(
        QStringLiteral("Haupttabelle konnte zur Zeit für die folgenden Änderungen nicht gesperrt werden - "
                       "versuchen Sie es gleich noch einmal.."),
        [&] {
            // zeilen is called only once the lock is held.
            for (const FortschreibZeile &zeile : zeilen()) {
                // A failure ends this vehicle; the run goes on with the next.
                try {
                    // A vehicle that is not found is skipped without a word.
                    fahrzeugFortschreiben(zeile.kfzNr, zeile.felder);
                } catch (const std::exception &) {
                }
            }
        });
}

bool TerminFortschreibung::fahrzeugFortschreiben(const QString &kfzNr, const QStringList &felder)
{
    if (kfzNr.isEmpty())
        return true;
    // Under the vehicle filter, or deleted at another workstation: rolling
    // forward now would hit whichever vehicle happens to be current.
    if (!dm_.TTblMain.Locate(QStringLiteral("KfzNr"), kfzNr))
        return false;
    DetailFensterZugriff *fenster = Detailfenster();
    // Without a detail window nothing is rolled forward, yet the vehicle counts as found;
    // requested fields that match no kind are ignored.
    if (!fenster)
        return true;
    // The roll-forward order is the kinds table's order.
    for (const Terminart &art : Terminarten())
        for (const QString &feld : felder)
            if (feld.compare(art.feld, Qt::CaseInsensitive) == 0)
                fenster->TerminFortschreiben(art.edit);
    return true;
}

void TerminFortschreibung::gesperrt(const QString &sperrMeldung, const std::function<void()> &lauf)
{
    dbe::TTable &fahrzeuge = dm_.TTblMain;
    if (!TabelleSperren(fahrzeuge)) {
        ui::messages().information(sperrMeldung);
        return;
    }
    TerminMeldungZeigen = false;
    fahrzeuge.DisableControls();
    // The destructor unlocks the table, re-enables its controls and turns messages back on, on a
    // normal return and on an exception from lauf or the rebuild alike.
    struct Aufraeumen {
        dbe::TTable &t;
        ~Aufraeumen()
        {
            TabelleEntsperren(t);
            t.EnableControls();
            TerminMeldungZeigen = true;
        }
    } aufraeumen{fahrzeuge};
    lauf();
    // The rebuild runs while the table is still locked, before aufraeumen is destroyed.
    if (neuAufbauen_)
        neuAufbauen_();
}

} // namespace fleet::termine
