#pragma once

#include "DiagrammAnsicht.h"

class QPieSeries;

namespace fleet {

// A pie of one series ("Series10") under a title, legend on the right.
class TortenGrafik : public DiagrammAnsicht<TortenDiagramm> {
public:
    TortenGrafik(QWidget *parent, const QString &titel);

    void setTeile(const std::vector<TortenTeil> &teile) override;

    QPieSeries *serie() const { return serie_; }

private:
    QPieSeries *serie_ = nullptr;
};

} // namespace fleet
