#pragma once

#include "Common/UI/CommonNumberFormatter.h"
#include "Module/Login/National/View/Login/PhoneNumberRules.h"

#include <memory>

// The phone field's formatter: the field shows the grouped text the rules give, or keeps its text.
class PhoneNumberFormatter : public CommonNumberFormatter {
public:
    explicit PhoneNumberFormatter(QObject* parent = nullptr, std::unique_ptr<PhoneNumberRules> rules = {});

    State validate(QString& input, int& position) const override;

private:
    std::unique_ptr<PhoneNumberRules> rules_;
};
