#include "logik/FaelligeTermine.h"

#include <cmath>
#include <exception>
#include <limits>
#include <optional>

#include <QHash>

#include "base/Abort.h"
#include "daten/DataModule1.h"
#include "daten/Hilfstabellen.h"
#include "daten/TabellenRoutinen.h"
#include "dbe/DeferredIndexes.h"
#include "dbe/Field.h"
#include "dbe/Query.h"
#include "dbe/RowAppender.h"
#include "dbe/Session.h"
#include "dbe/WriteBatch.h"
#include "regeln/Terminarten.h"

namespace fleet::termine {

namespace {

// A note of a vehicle: the kind (its index in Terminarten()) and the value as text.
struct Notiz {
    int art = -1;
    QString wert;
    // The day the text names when it is a day as the list writes one ("dd.mm.yyyy"), else NaN.
    double tag = std::numeric_limits<double>::quiet_NaN();
};
// The notes of the watched kinds by vehicle.
using Notizen = QHash<QString, QList<Notiz>>;

QString zahl(double wert)
{
    return QString::number(wert, 'f', 0);
}

// Whether a kind's master value may be due, as a condition of the statement:
// true for every value the list's rule lets through, and for every value the
// storage does not hold as a number (the rule decides those), so the rule
// itself still chooses among the rows read.
QString vielleichtFaellig(const Terminart &art, const ListenVorgaben &v)
{
    const QString wert = dbe::QuotedName(art.stammFeld);
    const QString keineZahl = QStringLiteral("typeof(%1) NOT IN ('integer', 'real')");
    QString bedingung;
    if (art.km) {
        // Whole kilometres on both sides: rounded, the reading can lose at
        // most one kilometre against the due value.
        const QString km = dbe::QuotedName(QStringLiteral("KfzKmStand"));
        bedingung =
            QStringLiteral("%1 OR %2 OR %3 <= coalesce(%4, 0) + %5")
                .arg(keineZahl.arg(wert), keineZahl.arg(km) + QStringLiteral(" AND %1 IS NOT NULL").arg(km),
                     wert, km, zahl(SchwelleLesen(v.schwellen.vorwarnKm) + 1.0));
    } else {
        // The due day less the warning days lies in the period.
        const double tage = SchwelleLesen(v.schwellen.vorwarnTage);
        bedingung = QStringLiteral("%1 OR (%2 >= %3 AND %2 < %4)")
                        .arg(keineZahl.arg(wert), wert, zahl(std::floor(v.stichtagVon) + tage),
                             zahl(std::floor(v.stichtagBis) + tage + 1));
    }
    return QStringLiteral("(%1 IS NOT NULL AND (%2))").arg(wert, bedingung);
}

// The vehicles with at least one watched kind that may be due.
QString kandidaten(const QList<const Terminart *> &arten, const ListenVorgaben &v)
{
    QStringList oder;
    for (const Terminart *a : arten)
        oder << vielleichtFaellig(*a, v);
    return oder.isEmpty() ? QStringLiteral("0") : oder.join(QStringLiteral(" OR "));
}

// The day of a text written exactly as a date field writes a day of the years 1000 to 9999
// ("05.03.2024"), else NaN: such a text and no other is the text of that day.
double tagDesTextes(const QString &text)
{
    const double keiner = std::numeric_limits<double>::quiet_NaN();
    if (text.size() != 10 || text[2] != QLatin1Char('.') || text[5] != QLatin1Char('.'))
        return keiner;
    int teile[3] = {0, 0, 0};
    const int beginn[3] = {0, 3, 6}, laenge[3] = {2, 2, 4};
    for (int t = 0; t < 3; ++t)
        for (int i = beginn[t]; i < beginn[t] + laenge[t]; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return keiner;
            teile[t] = teile[t] * 10 + (c - u'0');
        }
    if (teile[2] < 1000 || !base::isValidDate(teile[2], teile[1], teile[0]))
        return keiner;
    return base::encodeDate(teile[2], teile[1], teile[0]);
}

// The notes of the watched kinds (by the name a note of a kind is stored under: the kind's index),
// read with only the three fields they are made of, in the order the storage reads them fastest.
// A note matches a cell as a locate on the three fields does: the texts exactly as stored; a note
// without a vehicle or value matches no cell.
Notizen notizenLesen(const dbe::TTable &notizen, const QHash<QString, int> &arten)
{
    Notizen gelesen;
    if (arten.isEmpty())
        return gelesen;
    notizen.ReadFields({QStringLiteral("Kfznr"), QStringLiteral("TerminName"), QStringLiteral("TerminWert")},
                       false, [&](const std::vector<QVariant> &notiz) {
                           if (notiz[0].isNull() || notiz[2].isNull())
                               return true;
                           const auto art = arten.constFind(notiz[1].toString());
                           if (art != arten.cend()) {
                               const QString wert = notiz[2].toString();
                               gelesen[notiz[0].toString()].append({*art, wert, tagDesTextes(wert)});
                           }
                           return true;
                       });
    return gelesen;
}

// A master value whose text (a day "dd.mm.yyyy", a number of at most 15 digits) reads back to the
// value itself: a whole day from 1900 to 9999, a whole number of kilometres.
std::optional<double> ohneText(const Terminart &art, const dbe::TField &stamm)
{
    const double wert = art.km ? stamm.AsFloat() : stamm.AsDateTime();
    const bool ganz = std::isfinite(wert) && wert == std::floor(wert);
    if (ganz && (art.km ? std::fabs(wert) < 1e15 : wert >= 1 && wert < 2958466))
        return wert;
    return std::nullopt;
}

} // namespace

Schwellen SchwellenLesen(TDataModule1 &dm)
{
    dbe::TTable &e = dm.TTblEinstellungenAllgem;
    if (!e.Active())
        e.Open();
    Schwellen s;
    s.vorwarnTage = SchwelleLesen(e.FieldByName(QStringLiteral("Numfeld1"))->AsInteger());
    s.vorwarnKm = SchwelleLesen(e.FieldByName(QStringLiteral("Numfeld2"))->AsInteger());
    s.ueberzogenTage = SchwelleLesen(e.FieldByName(QStringLiteral("Numfeld4"))->AsInteger());
    s.ueberzogenKm = SchwelleLesen(e.FieldByName(QStringLiteral("Numfeld5"))->AsInteger());
    return s;
}

FaelligeTermine::FaelligeTermine(TDataModule1 &dm) : dm_(dm) {}

ListenStand FaelligeTermine::einlesen(const ListenVorgaben &vorgaben)
{
    ListenStand stand;
    dbe::TTable &liste = dm_.TTblTermine;
    // The columns shown before, for a run the user ends: the list keeps its rows and its columns.
    QList<bool> sichtbar;
    for (int i = 0; i < liste.FieldCount(); ++i)
        sichtbar << liste.Fields(i)->Visible();
    liste.DisableControls();
    {
        // The list is this workstation's own table: emptied and refilled in one commit, one flush
        // to disk however many vehicles it lists. Without the batch the emptying reports the cause.
        std::optional<dbe::TWriteBatch> stapel;
        try {
            stapel.emplace(liste);
        } catch (const std::exception &) {
        }
        if (!TabelleLeeren(liste, &stand.ursache)) {
            liste.EnableControls();
            stand.loeschFehler = true;
            return stand;
        }
        // Its 21 sort indexes are not updated for every row posted: each is built from the rows
        // when the list is first sorted by it.
        try {
            dbe::DeferIndexes(liste);
        } catch (const std::exception &) {
        }
        try {
            scannen(vorgaben, stand);
            if (stapel)
                stapel->Commit();
        } catch (const base::SilentAbort &) {
            // Ended by the user: the list the form showed before stays, emptied rows included.
            stand.abgebrochen = true;
            try {
                if (liste.State() != dbe::TDataSetState::dsBrowse)
                    liste.Cancel();
                if (stapel)
                    stapel->Rollback();
            } catch (const std::exception &e) {
                stand.einleseFehler = true;
                stand.ursache = QString::fromUtf8(e.what());
            }
            for (int i = 0; i < sichtbar.size() && i < liste.FieldCount(); ++i)
                liste.Fields(i)->SetVisible(sichtbar[i]);
        } catch (const std::exception &e) {
            stand.einleseFehler = true;
            stand.ursache = QString::fromUtf8(e.what());
            try {
                if (liste.State() != dbe::TDataSetState::dsBrowse)
                    liste.Cancel();
            } catch (const std::exception &) {
            }
        }
    }
    HilfstabellenZuruecksetzen();
    try {
        // Rows appended show from the table's next move on.
        liste.First();
        stand.zeilen = liste.RecordCount();
    } catch (const std::exception &) {
    }
    liste.EnableControls();
    return stand;
}

void FaelligeTermine::scannen(const ListenVorgaben &v, ListenStand &stand)
{
    dbe::TTable &liste = dm_.TTblTermine;
    dbe::TTable &notizen = dm_.TTblVar1;
    const QList<Terminart> &arten = Terminarten();

    for (int i = 0; i < arten.size(); ++i)
        liste.FieldByName(arten[i].feld)->SetVisible(v.beobachtet[static_cast<size_t>(i)]);

    QList<int> geprueft;
    QList<const Terminart *> beobachtet;
    for (int i : TerminartenPruefReihenfolge())
        if (v.beobachtet[static_cast<size_t>(i)]) {
            geprueft << i;
            beobachtet << &arten[i];
        }
    notizen.SetTableName(QStringLiteral("KfzTerminInfo.db"));
    // Opened in the order of the agreed dates: in the primary order, opening would first read every
    // vehicle number of the notes to learn how their texts order. The notes are read in no order.
    notizen.SetIndexName(QStringLiteral("Termin_Sort"));
    notizen.Open();

    // The vehicle master is read once, in its primary order, with only the
    // fields the list takes (the vehicle, its text and reading, the watched
    // kinds) and only the vehicles that may be due. The progress still counts
    // every vehicle: those passed over are counted at the end.
    const QString tabelle = dbe::QuotedTableName(QStringLiteral("KfzStamm.db"));
    QStringList felder{dbe::QuotedName(QStringLiteral("KfzNr")), dbe::QuotedName(QStringLiteral("Info")),
                       dbe::QuotedName(QStringLiteral("KfzKmStand"))};
    for (const Terminart *a : beobachtet)
        felder << dbe::QuotedName(a->stammFeld);
    dbe::TQuery anzahl(&notizen.Session());
    anzahl.SetDatabaseName(notizen.DatabaseName());
    anzahl.SetSQL({QStringLiteral("SELECT count(*) FROM %1").arg(tabelle)});
    anzahl.Open();
    const int fahrzeuge = anzahl.Fields(0)->AsInteger();
    dbe::TQuery stamm(&notizen.Session());
    stamm.SetDatabaseName(notizen.DatabaseName());
    stamm.SetSQL(
        {QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
             .arg(felder.join(QStringLiteral(", ")), tabelle, kandidaten(beobachtet, v), felder.first())});
    stamm.Open();
    if (fortschrittBeginn)
        fortschrittBeginn(fahrzeuge);
    int gezaehlt = 0;
    const auto fortschritt = [&](int bis) {
        for (; gezaehlt < bis; ++gezaehlt)
            if (fortschrittSchritt)
                fortschrittSchritt();
    };

    // The notes of the watched kinds, for the note flags of the cells.
    QHash<QString, int> terminNamen;
    for (int i : geprueft)
        terminNamen.insert(arten[i].terminName(), i);
    Notizen vorhandeneNotizen;
    try {
        vorhandeneNotizen = notizenLesen(notizen, terminNamen);
    } catch (const std::exception &) {
        stand.notizFehler = true;
    }

    // The rows go in through the table's prepared insert, each field as its setter would store it:
    // the vehicle, its text and whole reading, per due kind its value and note flag; the rest blank.
    const qsizetype felderJeZeile = 3 + 2 * arten.size();
    QStringList listenFelder{QStringLiteral("KfzNr"), QStringLiteral("Info"), QStringLiteral("KfzKmStand")};
    for (const Terminart &a : arten)
        listenFelder << a.feld;
    for (const Terminart &a : arten)
        listenFelder << a.infoFeld();
    dbe::TRowAppender anfuegen(liste, listenFelder);

    struct Spalte {
        const Terminart *art;
        int slot;
        dbe::TField *stamm;
        bool datum; // a date field, its text "dd.mm.yyyy"
    };
    QList<Spalte> spalten;
    for (int i : geprueft) {
        dbe::TField *feld = stamm.FieldByName(arten[i].stammFeld);
        spalten.append({&arten[i], 3 + i, feld, !arten[i].km && feld->DataType() == dbe::TFieldType::ftDate});
    }
    dbe::TField *kfzNr = stamm.FieldByName(QStringLiteral("KfzNr"));
    dbe::TField *info = stamm.FieldByName(QStringLiteral("Info"));
    dbe::TField *kmStand = stamm.FieldByName(QStringLiteral("KfzKmStand"));
    // One row's values, blank but for the due kinds of the vehicle before it (cleared after it).
    QVariantList zeile(felderJeZeile);
    QList<int> gesetzt;
    for (stamm.First(); !stamm.Eof(); stamm.Next()) {
        const double km = kmStand->AsFloat();
        bool faelligeArt = false;
        const QList<Notiz> *notizenDesFahrzeugs = nullptr;
        for (const Spalte &s : spalten) {
            if (s.stamm->IsNull())
                continue;
            const bool faellig = s.art->km ? KmFaellig(s.stamm->AsFloat(), km, v.schwellen.vorwarnKm)
                                           : DatumFaellig(s.stamm->AsDateTime(), v.stichtagVon, v.stichtagBis,
                                                          v.schwellen.vorwarnTage);
            if (!faellig)
                continue;
            if (!faelligeArt) {
                faelligeArt = true;
                for (int art : std::as_const(gesetzt)) {
                    zeile[3 + art] = QVariant();
                    zeile[3 + arten.size() + art] = QVariant();
                }
                gesetzt.clear();
                const QString nummer = kfzNr->AsString();
                zeile[0] = nummer;
                const auto gefunden = vorhandeneNotizen.constFind(nummer);
                if (gefunden != vorhandeneNotizen.cend())
                    notizenDesFahrzeugs = &*gefunden;
                zeile[1] = info->AsString();
                zeile[2] = static_cast<double>(KmGanzzahl(km));
            }
            // The master value as text, the text the notes are keyed by, made where it is needed:
            // the list field takes the value it reads back to, set as it is where that is the master
            // value itself.
            std::optional<QString> text;
            const auto wert = [&]() -> const QString & {
                if (!text)
                    text = s.stamm->AsString();
                return *text;
            };
            const int art = s.slot - 3;
            const std::optional<double> zahl = ohneText(*s.art, *s.stamm);
            zeile[3 + art] = zahl ? QVariant(*zahl) : QVariant(wert());
            // A whole day held as a number is written "dd.mm.yyyy" by a date field: the notes' days
            // are compared with it, without writing its text.
            const bool alsTag = zahl && s.datum && s.stamm->Value().typeId() == QMetaType::Double;
            bool markiert = false;
            if (notizenDesFahrzeugs)
                for (const Notiz &n : *notizenDesFahrzeugs)
                    if (n.art == art && (alsTag ? n.tag == *zahl : n.wert == wert())) {
                        markiert = true;
                        break;
                    }
            zeile[3 + arten.size() + art] = markiert;
            gesetzt << art;
            stand.sortIndexNamen[s.slot] = s.art->sortIndex;
        }
        if (!faelligeArt)
            continue;
        fortschritt(gezaehlt + 1);
        anfuegen.Append(zeile);
        ++stand.zeilen;
    }
    fortschritt(fahrzeuge);
}

} // namespace fleet::termine
