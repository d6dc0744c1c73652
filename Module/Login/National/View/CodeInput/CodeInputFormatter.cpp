#include "Module/Login/National/View/CodeInput/CodeInputFormatter.h"

#include "Module/Login/National/View/CodeInput/CodeInputRules.h"

QValidator::State CodeInputFormatter::validate(QString& input, int&) const {
    return CodeInputRules::isPartialStringValid(input.toStdString()) ? Acceptable : Invalid;
}
