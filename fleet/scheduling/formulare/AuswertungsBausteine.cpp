#include "formulare/AuswertungsBausteine.h"

#include <algorithm>
#include <memory>

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "base/Abort.h"

#include "formulare/seiten/DruckKnoepfe.h"
#include "ui/AbortKey.h"
#include "ui/Connect.h"
#include "ui/FormBase.h"

namespace fleet {

DruckKnoepfe DruckKnoepfeAnlegen(ui::FormBase *form, const QString &druckHinweis,
                                 const QString &vorschauHinweis, std::function<void()> beimDrucken,
                                 std::function<void()> beiVorschau, const char *druckName,
                                 const char *vorschauName)
{
    DruckKnoepfe k{ui::make<QPushButton>(form, druckName, QStringLiteral("D&rucken")),
                   ui::make<QPushButton>(form, vorschauName, QStringLiteral("&Vorschau"))};
    k.drucken->setToolTip(druckHinweis);
    k.vorschau->setToolTip(vorschauHinweis);
    ui::on(k.drucken, &QPushButton::clicked, form, std::move(beimDrucken));
    ui::on(k.vorschau, &QPushButton::clicked, form, std::move(beiVorschau));
    seiten::DruckFreigabe(k.drucken);
    seiten::DruckFreigabe(k.vorschau);
    return k;
}

QLabel *SummenLabel(QWidget *form, const char *name, const QString &text, int breite)
{
    auto *l = ui::make<QLabel>(form, name, text);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(breite);
    return l;
}

std::function<void()> FortschrittSchritt(QProgressBar *balken)
{
    struct Uhr {
        QElapsedTimer seit;
        qint64 naechsterBlick = 250; // ms: a short run is not held up
        qint64 naechstesBild = 0;    // ms: when the bar is drawn next
        int offen = 0;               // steps not yet shown
        bool voll = false;           // the bar has been filled
    };
    auto uhr = std::make_shared<Uhr>();
    uhr->seit.start();
    return [balken, uhr] {
        // Each new value draws the bar (and what lies under it): the steps are
        // shown together, twenty times a second at most.
        ++uhr->offen;
        const qint64 jetzt = uhr->seit.elapsed();
        if (jetzt >= uhr->naechstesBild) {
            balken->setValue(balken->value() + uhr->offen);
            uhr->offen = 0;
            uhr->naechstesBild = jetzt + 50;
        }
        const bool fuellt = !uhr->voll && balken->value() + uhr->offen >= balken->maximum();
        if (fuellt) {
            uhr->voll = true;
            balken->setValue(balken->maximum());
            uhr->offen = 0;
        }
        if (jetzt < uhr->naechsterBlick && !fuellt)
            return;
        uhr->naechsterBlick = jetzt + 100;
        if (ui::escapePressed())
            throw base::SilentAbort();
    };
}

void FortschrittBeginnen(QProgressBar *balken, int schritte)
{
    balken->setRange(0, std::max(1, schritte));
    balken->setValue(0);
    balken->show();
    // Painted now, not when the run first looks at the input a quarter of a second on.
    if (QWidget *fenster = balken->window(); fenster->isVisible())
        fenster->repaint();
}

LaufEingabe::~LaufEingabe()
{
    ui::escapePressed();
}

} // namespace fleet
