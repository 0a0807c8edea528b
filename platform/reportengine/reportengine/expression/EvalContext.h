#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "reportengine/model/Value.h"

namespace tb {

// What an expression sees while it is evaluated.
struct EvalContext {
    // A defined name (as written in the project; the resolver translates and folds it), or nothing.
    std::function<std::optional<Value>(const QString &name)> lookup;
    int page = 0;
    QString projectFile;
    double now = 0; // day count with time
    // Run-time errors (an undefined name, a bad argument); the value becomes empty text.
    std::function<void(const QString &error)> onError;
};

} // namespace tb
