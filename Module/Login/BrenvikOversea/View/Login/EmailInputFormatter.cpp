#include "Module/Login/BrenvikOversea/View/Login/EmailInputFormatter.h"

#include "Module/Login/BrenvikOversea/View/Login/EmailInputRules.h"

QValidator::State EmailInputFormatter::validate(QString& input, int&) const {
    return EmailInputRules::isPartialStringValid(input.toStdString()) ? Acceptable : Invalid;
}
