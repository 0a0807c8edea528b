/*
 * Keeps a fixed table of the reports: number, designer name, project file and whether the project
 * is a card or a list. Lookups go by number or by designer text, and the card flag picks the
 * designer's object type.
 */
#include "ReportKatalog.h"

#include <iterator>

#include "reportengine/api/EngineTypes.h"

namespace reporting {

namespace {

// Report 8 is designed and printed under one name: on a file system that tells case apart a
// designer name differing in case would edit a project that printing never reads.
constexpr ReportEintrag kKatalog[] = {
    {0, "Monatsübersicht-Stand.", "Mon_Ueb.lst", false},
    {1, "Monatsauswertung", "Mon_Aus.crd", true},
    {2, "Var. Kosten", "VarKost.lst", false},
    {3, "Touren", "Touren.lst", false},
    {4, "Stammdaten", "Stammdat.crd", true},
    {5, "Fahrzeugvergleich", "DuFahrz.lst", false},
    {6, "Termine", "Termine.lst", false},
    {7, "StammdatenListe", "StammLis.lst", false},
    {8, "Fuhrpark-Kosten", "Fuhrkst.lst", false},
    {9, "Touren-Auswertung", "TourAusw.lst", false},
    {10, "Monatsübersicht-Kosten", "Mon_UebK.lst", false},
    {11, "Reifen", "Reifen.lst", false},
    {12, "Historie", "Historie.lst", false},
    {13, "Disposition", "Dispo.lst", false},
    {14, "Tankdatenimport", "Tankdat.lst", false},
    {15, "Fahrer-Historie", "FaHist.lst", false},
    {16, "Fahrer-StammdatenListe", "FaStaLis.lst", false},
    {17, "Fahrer-Stammdaten", "FaStamm.crd", true},
    {18, "Fahrer-Touren", "FaTour.lst", false},
    {19, "Monatsauswertungen-a.F.", "MonAusAF.lst", false},
    {20, "Schadensmanagement", "Schadensm.lst", false},
    {21, "Mandanten-Liste", "MandLst.lst", false},
    {22, "Mandant", "Mandant.crd", true},
    {23, "TerminInfo", "TermInfo.crd", true},
    {24, "Werkstatt-Termine", "WerkTerm.lst", false},
};
// Each entry's number equals its index, which is what lets ReportEintragZu index the table
// directly.
static_assert(std::size(kKatalog) == kReportAnzahl);

} // namespace

const ReportEintrag *ReportEintragZu(int nummer)
{
    // Any number outside 0 to kReportAnzahl-1 gives null, not an entry.
    return nummer >= 0 && nummer < kReportAnzahl ? &kKatalog[nummer] : nullptr;
}

int ReportNummerZuDesignerText(const QString &text)
{
    // Exact, case-sensitive comparison; the first match wins, and -1 means no report has that
    // text.
    for (const ReportEintrag &e : kKatalog)
        if (text == QString::fromUtf8(e.designerText))
            return e.nummer;
    return -1;
}

int DesignerObjektArt(const ReportEintrag &eintrag)
{
    // For example, report 1 (a card) gives the card type, and report 0 gives the list type; both
    // have the may-be-new flag.
    return (eintrag.karte ? tb::TB_OBJECT_CARD : tb::TB_OBJECT_LIST) | tb::TB_OBJECT_MAY_BE_NEW;
}

} // namespace reporting
