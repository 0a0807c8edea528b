#pragma once

#include <functional>

#include <QList>
#include <QStringList>

#include "DiagrammAnsicht.h"

class QBarSeries;

namespace fleet {

class BalkenZeichnung;

// A bar chart of one value per named item: one series with a bar per item, a
// colour of its own per bar, a mark over each bar with its name and share of
// the total and the names under the bars, zoom by a rectangle drawn with the
// left button, horizontal panning with the right button. Where the bars are
// too narrow for every text, only every k-th bar is named, so that no two
// texts overlap; zooming in names them all.
class TBalkenDiagramm : public DiagrammAnsicht<BalkenDiagramm> {
public:
    explicit TBalkenDiagramm(QWidget *parent = nullptr);
    ~TBalkenDiagramm() override;

    void setDaten(const QStringList &namen, const QList<double> &werte) override;
    void setTitel(const QString &titel) override;
    QString titel() const;
    // The marks as shown ("M-KV 100 25 %").
    QStringList marken() const;
    // The bars' values, one bar each.
    QList<double> werte() const;
    // The marks and names drawn as the chart stands now (zoom, pan, size).
    QStringList sichtbareMarken() const;
    QStringList sichtbareNamen() const;
    void zoomZuruecksetzen() override;
    // Writes the chart as an SVG picture; false when it cannot be written.
    bool bildSpeichern(const QString &datei) override;

    // Called on a double click (the owner undoes the zoom).
    void beimDoppelklick(std::function<void()> handler) override { doppelklick_ = std::move(handler); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void neuZeichnen();

    QBarSeries *reihe_ = nullptr;
    BalkenZeichnung *zeichnung_ = nullptr;
    bool verschieben_ = false;
    QPoint letztePosition_;
    std::function<void()> doppelklick_;
};

} // namespace fleet
