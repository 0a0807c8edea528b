/*
 * Hands the program a factory for the module's three chart kinds and a lookup of a series by
 * object name inside any chart view. The entry point accepts the lent environment only when it
 * carries both festkomma and farbe, keeps it for umgebung() and returns the one static factory.
 */
#include "DiagrammModul.h"

#include <QChartView>

#include "BalkenDiagramm.h"
#include "MonatsuebersichtGrafik.h"
#include "TortenGrafik.h"
#include "Umgebung.h"

namespace fleet {

namespace {

const DiagrammUmgebung *gUmgebung = nullptr;

class Fabrik : public DiagrammFabrik {
public:
    MonatsDiagramm *monatsuebersicht(QWidget *eltern) const override
    {
        return new MonatsuebersichtGrafik(eltern);
    }
    TortenDiagramm *torte(QWidget *eltern, const QString &titel) const override
    {
        return new TortenGrafik(eltern, titel);
    }
    BalkenDiagramm *balken(QWidget *eltern) const override { return new TBalkenDiagramm(eltern); }
    QObject *reiheIn(QWidget *ansicht, const QString &objectName) const override
    {
        auto *diagramm = qobject_cast<QChartView *>(ansicht);
        // Null when the widget is not a chart view or has no chart yet, so callers can pass any
        // widget.
        return diagramm && diagramm->chart() ? diagramm->chart()->findChild<QObject *>(objectName) : nullptr;
    }
};

} // namespace

// Precondition: the entry point has accepted an environment, since gUmgebung stays null until
// then.
const DiagrammUmgebung &umgebung()
{
    return *gUmgebung;
}

} // namespace fleet

const fleet::DiagrammFabrik *karvenfp_diagramme_v1(const fleet::DiagrammUmgebung *umgebung)
{
    if (!umgebung || !umgebung->festkomma || !umgebung->farbe)
        return nullptr;
    static const fleet::Fabrik fabrik;
    // Each accepted call replaces the stored environment while the factory stays the same object.
    fleet::gUmgebung = umgebung;
    return &fabrik;
}
