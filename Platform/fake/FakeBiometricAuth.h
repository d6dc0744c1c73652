#pragma once

#include "Platform/BiometricAuth.h"

#include <utility>
#include <vector>

// A biometric check the test answers: availability as set, prompts held until the test replies.
class FakeBiometricAuth final : public BiometricAuth {
public:
    struct Asked {
        Policy policy;
        std::string reason;
        Reply reply;
    };
    Availability availability{true, std::nullopt};
    std::vector<Asked> prompts;
    int promptsAlive() const {
        int alive = 0;
        for (const auto& prompt : held_)
            alive += prompt.expired() ? 0 : 1;
        return alive;
    }

    Availability canEvaluate(Policy) override { return availability; }
    std::shared_ptr<Prompt> evaluate(Policy policy, const std::string& reason, Reply reply) override {
        prompts.push_back({policy, reason, std::move(reply)});
        auto prompt = std::make_shared<Prompt>();
        held_.push_back(prompt);
        return prompt;
    }
    // Answers the prompt at `index` as the platform would.
    void answer(size_t index, bool success, std::optional<int> errorCode = std::nullopt) {
        if (index < prompts.size() && prompts[index].reply)
            std::exchange(prompts[index].reply, nullptr)(success, errorCode);
    }

private:
    std::vector<std::weak_ptr<Prompt>> held_;
};
