#pragma once

#include <QChart>
#include <QChartView>

#include "DiagrammBild.h"
#include "formulare/seiten/Diagramme.h"

namespace fleet {

// A chart view behind one of the program's chart interfaces: what every chart
// answers alike (its widget, its series by name, its pictures).
template <class Schnittstelle> class DiagrammAnsicht : public QChartView, public Schnittstelle {
public:
    using QChartView::QChartView;

    QWidget *ansicht() override { return this; }
    QObject *reihe(const QString &objectName) const override
    {
        return chart()->findChild<QObject *>(objectName);
    }
    bool bildSchreiben(const QString &datei, QSize groesse) override
    {
        return DiagrammBildSchreiben(this, datei, groesse);
    }
    QImage bitmap(QSize groesse) override { return DiagrammBitmap(this, groesse); }
};

} // namespace fleet
