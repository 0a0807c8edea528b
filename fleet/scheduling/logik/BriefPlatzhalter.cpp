/*
 * Replaces each "<…>" placeholder of a letter, scanning left to right through BriefText's search,
 * mark and replace calls, and looks each up by group through Feldwerte. It counts replaced and
 * faulty placeholders and collects the faulty ones with their groups' field names. Zaehlmeldung
 * turns that result into the message text. Markierung and MarkierungErsetzen act on the span
 * Markieren set, so each placeholder is marked before it is read or replaced.
 */
#include "logik/BriefPlatzhalter.h"

#include "regeln/Platzhalter.h"

namespace fleet::brief {

ErsetzenErgebnis PlatzhalterErsetzen(BriefText &text, const Feldwerte &werte)
{
    ErsetzenErgebnis ergebnis;
    if (text.Laenge() == 0)
        return ergebnis;
    int weiter = 0;
    for (;;) {
        const int auf = text.Suchen(u'<', weiter);
        if (auf < 0) {
            ergebnis.ende = ErsetzenErgebnis::Ende::Fertig;
            return ergebnis;
        }
        const int zu = text.Suchen(u'>', auf);
        if (zu < 0) {
            ergebnis.ende = ErsetzenErgebnis::Ende::OhneAbschluss;
            return ergebnis;
        }
        // The mark takes both brackets: '<' at 10 and '>' at 22 give length 13.
        text.Markieren(auf, zu - auf + 1);
        QString kategorie, feld;
        std::optional<QString> wert;
        const bool gueltig = PlatzhalterZerlegen(text.Markierung(), kategorie, feld);
        if (gueltig)
            wert = kategorie == QLatin1String("Fahrer") ? werte.Fahrer(feld) : werte.Fahrzeug(feld);
        if (wert) {
            text.MarkierungErsetzen(*wert);
            ++ergebnis.ersetzt;
            // Behind the value: what it holds is never read as letter text.
            weiter = auf + int(wert->size());
            if (weiter >= text.Laenge()) {
                ergebnis.ende = ErsetzenErgebnis::Ende::Fertig;
                return ergebnis;
            }
        } else {
            ++ergebnis.fehlerhaft;
            const QString platzhalter = text.Markierung();
            if (!ergebnis.nichtErsetzt.contains(platzhalter))
                ergebnis.nichtErsetzt << platzhalter;
            if (gueltig && !ergebnis.felderDerGruppe.contains(kategorie))
                ergebnis.felderDerGruppe.insert(kategorie, werte.Felder(kategorie));
            // A faulty placeholder stays as written and the search resumes after its '>'.
            weiter = zu + 1;
            if (weiter >= text.Laenge()) {
                ergebnis.ende = ErsetzenErgebnis::Ende::FehlerAmEnde;
                return ergebnis;
            }
        }
    }
}

QString Zaehlmeldung(const ErsetzenErgebnis &ergebnis)
{
    QString meldung =
        QStringLiteral("%1 Variable wurden erfolgreich ersetzt\r%2 fehlerhafte Variable konnten nicht "
                       "ersetzt werden")
            .arg(ergebnis.ersetzt)
            .arg(ergebnis.fehlerhaft);
    if (ergebnis.nichtErsetzt.isEmpty())
        return meldung;
    meldung += QStringLiteral("\r\rNicht ersetzt: ") + ergebnis.nichtErsetzt.join(QStringLiteral(", "));
    bool ohneGruppe = false;
    for (const QString &platzhalter : ergebnis.nichtErsetzt) {
        QString kategorie, feld;
        // Once one placeholder fails to parse, the short-circuit skips parsing the rest.
        ohneGruppe = ohneGruppe || !PlatzhalterZerlegen(platzhalter, kategorie, feld);
    }
    if (ohneGruppe)
        meldung +=
            QStringLiteral("\r\rEine Variable hat die Form <Fahrer/Feldname> oder <Fahrzeug/Feldname>.");
    // A group with no field names adds no line.
    for (auto it = ergebnis.felderDerGruppe.cbegin(); it != ergebnis.felderDerGruppe.cend(); ++it)
        if (!it.value().isEmpty())
            meldung += QStringLiteral("\r\rFeldnamen für <%1/…>: %2")
                           .arg(it.key(), it.value().join(QStringLiteral(", ")));
    return meldung;
}

} // namespace fleet::brief
