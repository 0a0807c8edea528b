/*
 * Shows a pie chart. The constructor makes its titled chart and one series, Series10. setTeile
 * refills it with one slice per part, each with the part's colour, a thin black edge and its mark.
 */
#include "TortenGrafik.h"

#include <QChart>
#include <QLegend>
#include <QPen>
#include <QPieSeries>
#include <QPieSlice>

namespace fleet {

TortenGrafik::TortenGrafik(QWidget *parent, const QString &titel) : DiagrammAnsicht(new QChart, parent)
{
    QChart *c = chart();
    c->setTitle(titel);
    c->legend()->setAlignment(Qt::AlignRight);
    serie_ = new QPieSeries(c);
    serie_->setObjectName(QStringLiteral("Series10"));
    c->addSeries(serie_);
    setRenderHint(QPainter::Antialiasing);
}

void TortenGrafik::setTeile(const std::vector<TortenTeil> &teile)
{
    // Each call replaces the whole pie, so an empty list leaves it empty.
    serie_->clear();
    for (const TortenTeil &t : teile) {
        auto *stueck = serie_->append(t.Name, t.Wert);
        stueck->setBrush(t.Farbe);
        stueck->setPen(QPen(Qt::black, 0.5));
        stueck->setLabel(t.Marke);
        stueck->setLabelVisible(t.MarkeAmStueck);
    }
}

} // namespace fleet
