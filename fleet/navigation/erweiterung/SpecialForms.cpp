/*
 * Keeps the single SpecialForms set in force in a file-local pointer. PutSpecialFormsInForce swaps
 * it and returns the previous set. SpecialFormsPresent tests for it. SpecialFormsInForce hands it
 * out, or logs, asserts and throws when none is set.
 */
#include "navigation/erweiterung/SpecialForms.h"

#include <stdexcept>

#include <QLoggingCategory>
#include <QtGlobal>

Q_LOGGING_CATEGORY(lcSpecialForms, "karvenfp.navigation.forms")

namespace nav {

namespace {
SpecialForms *inForce = nullptr;
} // namespace

SpecialForms &SpecialFormsInForce()
{
    if (!inForce) {
        qCCritical(lcSpecialForms) << "no dialogs and views in force: the program was linked without "
                                      "fleet_navigation's start-up source";
        Q_ASSERT_X(false, "nav::SpecialFormsInForce", "no dialogs and views in force");
        // Q_ASSERT_X does nothing in release builds, so the throw is what makes a missing set
        // visible to the user there.
        throw std::logic_error("Diese Funktion ist in diesem Programm nicht verfügbar.");
    }
    return *inForce;
}

bool SpecialFormsPresent()
{
    return inForce != nullptr;
}

// Returning the previous set lets a caller put it back in force later.
SpecialForms *PutSpecialFormsInForce(SpecialForms *forms)
{
    SpecialForms *previous = inForce;
    inForce = forms;
    return previous;
}

} // namespace nav
