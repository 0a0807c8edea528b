#pragma once

#include <functional>

#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace ui {
class FormBase;
}

namespace fleet {

// The print and preview buttons of an evaluation form, "D&rucken" and
// "&Vorschau" with their hints. They are enabled at each showing while the
// report catalogue is in force, and call their handlers when clicked.
struct DruckKnoepfe {
    QPushButton *drucken;
    QPushButton *vorschau;
};
DruckKnoepfe DruckKnoepfeAnlegen(ui::FormBase *form, const QString &druckHinweis,
                                 const QString &vorschauHinweis, std::function<void()> beimDrucken,
                                 std::function<void()> beiVorschau,
                                 const char *druckName = "TBitBtnAlleFahrzeugeAuswertungDrucken",
                                 const char *vorschauName = "TBitBtnDurchschnittVorschau");

// A total of an evaluation: right-aligned in a sunken panel.
QLabel *SummenLabel(QWidget *form, const char *name, const QString &text, int breite = 100);

// The step of an evaluation's progress bar: advances the bar by one (drawn
// twenty times a second at most). Once the
// run has taken a quarter of a second, every tenth of a second the window is
// painted (the bar with it) and the input waiting is taken: Escape ends the run
// quietly (base::SilentAbort), other input is dropped. The step that fills the
// bar looks at the input whatever the time: Escape pressed in a run's last
// moments ends it as one pressed earlier.
std::function<void()> FortschrittSchritt(QProgressBar *balken);

// The start of a run on its bar: the bar at 0 of `schritte`, shown, and its
// window painted at once (hidden results and all), before the first step.
void FortschrittBeginnen(QProgressBar *balken, int schritte);

// Held over a run: when it ends, input that came while it ran and was not
// looked at (Escape pressed after its last look, clicks) is dropped, so that a
// key meant for the run does not close the form once the run is over.
class LaufEingabe {
public:
    LaufEingabe() = default;
    ~LaufEingabe();
    LaufEingabe(const LaufEingabe &) = delete;
    LaufEingabe &operator=(const LaufEingabe &) = delete;
};

} // namespace fleet
