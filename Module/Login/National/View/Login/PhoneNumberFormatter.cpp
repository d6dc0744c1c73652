#include "Module/Login/National/View/Login/PhoneNumberFormatter.h"

PhoneNumberFormatter::PhoneNumberFormatter(QObject* parent, std::unique_ptr<PhoneNumberRules> rules)
    : CommonNumberFormatter(parent), rules_(rules ? std::move(rules) : std::make_unique<PhoneNumberRules>()) {}

QValidator::State PhoneNumberFormatter::validate(QString& input, int& position) const {
    const auto answer = rules_->isPartialStringValid(input.toStdString());
    if (!answer.replacement)
        return Invalid;
    input = QString::fromStdString(*answer.replacement);
    position = int(input.size());
    return Acceptable;
}
