/*
 * Builds the default rows written into the program's tables: general and workstation settings,
 * twenty client rows, the deadline codes and two help topics. Each row is a Zeile of field-name
 * and value pairs. alle appends families of fields that share a suffix and a value, and farbe
 * stores colour values in the signed form the settings keep.
 */
#include "daten/StartDaten.h"

#include <QtGlobal>

namespace fleet::startdaten {

namespace {

// Appends one pair per name, with the name and suffix joined: with suffix "Sichtbar",
// "Kennzeichen" gives the field "KennzeichenSichtbar". Every field in the family gets the same
// value.
void alle(Zeile &z, std::initializer_list<const char *> felder, const char *suffix, const QVariant &wert)
{
    for (const char *f : felder)
        z.append({QString::fromLatin1(f) + QString::fromLatin1(suffix), wert});
}

// Windows colour values as stored: system colours (0x80000000 + index) keep
// their bit pattern as a negative 32-bit integer.
QVariant farbe(quint32 wert)
{
    // The cast keeps all 32 bits, so the variant holds a signed integer: 0x00C0C0C0 stays
    // 12632256, while 0x80000014 becomes -2147483628.
    return static_cast<qint32>(wert);
}

} // namespace

Zeile EinstellungenAllgemein()
{
    // Defaults of the general settings row: the captions the forms show for fields and cost kinds,
    // and the display choices.
    Zeile z{
        {"Textfeld1", "Touren"},
        {"Textfeld2", "Standard"},
        {"Textfeld14", "D"},
        {"Textfeld15", "W"},
        {"LeasingfelderSichtbar", true},
        {"Boolfeld1", false},
        // The choice offers 0 to 15; 15 shows every free field.
        {"AnzahlSichtbFreifelder", 15},
        {"MitHeader", QString()},
        {"BildLetzterSortwert", 0},
        {"NameSonstigeKosten", "Sonstige"},
        {"NameSonstige2Kosten", "Sonstige2"},
        {"NameSonstige3Kosten", "Sonstige3"},
        {"NameSonstige4Kosten", "Sonstige4"},
        {"NameKostenKasko", "Kasko"},
        {"NameKostenHaftpflicht", "Haftplicht"},
        {"NameKostenSteuer", "Steuer"},
        {"NameKostenSonstige", "Sonstige"},
        {"NameKostenAFA", "AFA"},
        {"NameKostenZinsen", "Zinsen"},
        {"NameKostenLeasing", "Leasing"},
        {"NameKostenGewKapSt", "Gew.Kap.St."},
        {"NameKfzNr", "Kfz.-Nr./Kennzeichen"},
        {"NameInfo", "Info"},
        {"NameKmStand", "Km.Stand"},
        {"NameGruppe", "Gruppe"},
        {"NameKostenstelle", "Kostenstelle/Standort"},
        {"NamePkwNummer", "PkwNummer"},
        {"NameFahrer", "FahrerName"},
        {"NameFahrerNr", "FahrerNr."},
        {"NameFahrerKz", "FahrerKz."},
        {"NameBesitzerKz", "BesitzerKz."},
        {"NameMarke", "Marke"},
        {"NameHerstellerKz", "HerstellerKz"},
        {"NameBaujahr", "Baujahr"},
        {"NameHubraum", "Hubraum"},
        {"NameKWPS", "KW/PS"},
        {"NameAufbau", "Aufbau"},
        {"NameZulassung", "Zulassung"},
        {"NameVersPolNr", "VersPolNr."},
        {"NameFahrgestellnr", "Fahrgestellnummer"},
        {"NameAnschaffwert", "Anschaff.wert"},
        {"NameZinssatz", "Zinssatz"},
        {"NameKaufLeasingdatum", "Kaufdatum"},
        {"NameFarbe", "Farbe"},
        {"NameSchadstoff", "Schadstoff"},
    };
    // Twenty-three vehicle fields, each visible by default.
    alle(z, {"Kennzeichen",   "Info",         "Gruppe",    "KstStelle",  "PkwNummer",
             "HerstellerKz",  "Marke",        "Baujahr",   "Hubraum",    "KW",
             "Aufbau",        "Farbe",        "Kaufdatum", "VersPolNr",  "Zulassung",
             "Fahrgestellnr", "Anschaffwert", "Zinssatz",  "Fahrername", "FahrerNr",
             "FahrerKz",      "BesitzerKz",   "KmStand"},
         "Sichtbar", true);
    // A second family over a similar list, none of its fields marked at the start.
    alle(z, {"Kennzeichen",   "Info",         "Gruppe",    "Kststelle",  "PkwNummer",
             "HerstellerKz",  "Marke",        "Baujahr",   "Hubraum",    "KW",
             "Aufbau",        "Farbe",        "Kaufdatum", "VersPolNr",  "Zulassung",
             "Fahrgestellnr", "Anschaffwert", "Zinssatz",  "FahrerName", "FahrerNr",
             "FahrerKz",      "BesitzerKz",   "KmStand"},
         "Markiert", false);
    // The rows come in insertion order: the fixed fields, then the visible flags, then the marked
    // flags.
    return z;
}

Zeile EinstellungenArbeitsplatz()
{
    // Defaults of the workstation settings row: rights "S", no write protection, the colours, and
    // FarbenSindDefault set.
    Zeile z{
        {"Rights", "S"},
        {"NurEigeneDispoAendern", false},
        {"Schreibschutz", false},
        {"Freifeld1", true},
        {"FarbeKopfzeileFeldSchrift", farbe(0x00000000)},
        {"FarbeKopfzeileFeldHinterg", farbe(0x80000014)},
        {"FarbeKopfzeilePanel", farbe(0x00C0C0C0)},
        {"FarbeStammdatenFormular", farbe(0x8000000F)},
        {"FarbeStammdatenFeld", farbe(0x80000005)},
        {"FarbeStammdatenSchrift", farbe(0x80000008)},
        {"FarbeStammdatenMarkiert", farbe(0x00FFFF00)},
        {"FarbenSindDefault", true},
    };
    // One flag per page or form, all shown: "Stammdaten" gives "StammdatenZeigen".
    alle(z,
         {"Stammdaten", "Memo", "Touren", "VarKosten", "Monatsauswertung", "Monatsuebersicht",
          "Reifenverwaltung", "Historie", "Disposition", "Terminverwaltung", "Fahrer-Stammdaten"},
         "Zeigen", true);
    // The seven named deadlines, each shown.
    alle(z,
         {"TUEVTermin", "AUTermin", "InspektionTermin", "KlInspektionTermin", "GrInspektionTermin",
          "Vignette1Termin", "Vignette2Termin"},
         "Zeigen", true);
    // The fourteen free deadlines: i = 1 gives "Freitermin1Zeigen" and i = 14 gives
    // "Freitermin14Zeigen". With the seven above, that makes 21 deadline flags.
    for (int i = 1; i <= 14; ++i)
        z.append({QStringLiteral("Freitermin%1Zeigen").arg(i), true});
    return z;
}

QString MandantVerzeichnis(int nummer)
{
    // Client 1 keeps the bare name: 1 gives "Datenbk", 2 gives "Datenbk2" and 20 gives
    // "Datenbk20", so "Datenbk1" is never produced.
    return nummer == 1 ? QStringLiteral("Datenbk") : QStringLiteral("Datenbk%1").arg(nummer);
}

QList<Zeile> Mandanten()
{
    QList<Zeile> zeilen;
    // Twenty client rows, Reihenfolge 1 to 20, named "Mandant1" to "Mandant20", with no vehicles
    // counted yet. Each row's directory comes from MandantVerzeichnis.
    for (int i = 1; i <= 20; ++i) {
        zeilen << Zeile{{"Reihenfolge", i},
                        {"Mandant", QStringLiteral("Mandant%1").arg(i)},
                        {"AnzahlFahrzeuge", 0},
                        {"Verzeichnis", MandantVerzeichnis(i)}};
    }
    return zeilen;
}

QList<Zeile> TerminKennzeichen()
{
    // Seven named codes, then FT1 to FT14 appended: 21 codes, matching the 21 deadlines the help
    // text counts.
    QStringList codes{"TUV", "ASU", "I", "KLI", "GRI", "VI1", "VI2"};
    for (int i = 1; i <= 14; ++i)
        codes << QStringLiteral("FT%1").arg(i);
    QList<Zeile> zeilen;
    for (const QString &c : codes)
        zeilen << Zeile{{"TerminKennzeichen", c}};
    return zeilen;
}

QList<Zeile> HilfeThemen()
{
    // Lines end in "\r\n"; the text is stored as written in the Hilfe field of topic 1.
    const QString ersteSchritte = QStringLiteral(
        "Erste Schritte\r\n"
        "\r\n"
        "1. Fahrzeug anlegen: Das Programm startet im Lesemodus (unten rechts \"Lesen\"). Schalten Sie mit "
        "dem Knopf \"Fahrzeugdaten ändern möglich/nicht möglich\" (F9) auf \"Ändern\" um. Legen Sie dann mit "
        "dem Knopf \"Neues Fahrzeug anlegen\" ein Fahrzeug an, geben Sie "
        "das Kennzeichen und die Stammdaten ein und speichern Sie mit \"Neues Fahrzeug/Änderungen "
        "speichern\". "
        "Das Kennzeichen kann nur bei einem neuen Fahrzeug eingegeben werden.\r\n"
        "\r\n"
        "2. Einstellungen: Im Einstellungen-Formular legen Sie die Terminintervalle, die Vorwarnzeiten, "
        "die Feldbezeichnungen und die Rechte dieses Arbeitsplatzes fest. Geänderte Einstellungen werden "
        "nach "
        "einem Neustart des Programms wirksam.\r\n"
        "\r\n"
        "3. Laufende Daten: Touren, variable Kosten, Reifen, Historie, Schäden, Dokumente und Dispositionen "
        "erfassen Sie auf den Seiten des Hauptformulars; sie gehören immer zum gerade gezeigten Fahrzeug.\r\n"
        "\r\n"
        "4. Termine: Jedes Fahrzeug hat bis zu 21 Termine nach Datum oder Kilometerstand. Die "
        "Terminverwaltung "
        "zeigt fällige und überfällige Termine; über das Kontextmenü eines Terminfeldes schreiben Sie einen "
        "erledigten Termin um sein Intervall fort.\r\n"
        "\r\n"
        "5. Auswertungen: Die Monatsauswertung berechnet Kilometer, Verbrauch und Kosten eines Fahrzeugs für "
        "einen Monat; daneben gibt es die Fuhrparkkosten, den Fahrzeugvergleich und die Tourenauswertung.\r\n"
        "\r\n"
        "6. Mandanten: Bis zu 20 Mandanten haben jeweils einen eigenen Datenbestand. Im Mandanten-Formular "
        "wechseln Sie den Mandanten.");
    // The placeholder syntax is only described here; this text fills no placeholder itself.
    const QString briefe = QStringLiteral(
        "Briefe schreiben\r\n"
        "\r\n"
        "Im Textformular schreiben Sie Briefe und speichern sie als RTF-Datei (mit Formatierung) oder als "
        "TXT-Datei (reiner Text).\r\n"
        "\r\n"
        "Platzhalter werden mit den Daten eines Fahrers oder Fahrzeugs gefüllt. Ein Platzhalter beginnt mit "
        "\"<Fahrer/\" oder \"<Fahrzeug/\", danach folgt der Feldname, und er endet mit \">\", zum Beispiel "
        "<Fahrzeug/KfzNr> für das Kennzeichen oder <Fahrer/Name> für den Namen des Fahrers.");
    // Two rows, topic numbers 1 and 2, in that order.
    return {Zeile{{"Thema", 1}, {"Hilfe", ersteSchritte}}, Zeile{{"Thema", 2}, {"Hilfe", briefe}}};
}

} // namespace fleet::startdaten
