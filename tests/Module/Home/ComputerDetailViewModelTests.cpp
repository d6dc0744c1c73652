// The device details pop-up's model: rows as the service sends them, the failure path and the row heights.

#include "Module/Home/ViewModel/ComputerDetailViewModel.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <deque>
#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using Rows = std::vector<std::vector<std::string>>;

struct Service {
    std::deque<Resolver<DataResponse<DeviceDetailResponse>>> pending;
    std::vector<std::string> calls;
    ComputerDetailViewModel::Services services() {
        ComputerDetailViewModel::Services s;
        s.deviceDetail = [this](const std::string& id) {
            calls.push_back("detail " + id);
            auto [promise, resolver] = Promise<DataResponse<DeviceDetailResponse>>::pending();
            pending.push_back(resolver);
            return promise;
        };
        s.logError = [this](const std::string& line) { calls.push_back("log " + line); };
        return s;
    }
    void answer(Rows rows, std::string alias = "ignored") {
        DataResponse<DeviceDetailResponse> r;
        r.data.alias = std::move(alias);
        r.data.details = std::move(rows);
        auto resolver = pending.front();
        pending.pop_front();
        resolver.fulfill(std::move(r));
        testLoop().drain();
    }
};

TEST(ComputerDetailModel, RowsInTheServicesOrderAndTheLastMarked) {
    Service service;
    auto model = std::make_shared<ComputerDetailViewModel>(service.services());
    int finished = 0;
    model->dataFinishHandler = [&] { ++finished; };
    model->reloadData("d1");
    service.answer({{"Model", "X"}, {"System", "Y", "Z"}});
    EXPECT_THAT(model->detailData,
                ElementsAre(std::vector<std::string>{"Model", "X"}, std::vector<std::string>{"System", "Y", "Z"}));
    EXPECT_FALSE(model->isLastRow(0));
    EXPECT_TRUE(model->isLastRow(1));

    // Empty details: no rows, still finished; a second reload starts from nothing.
    model->reloadData("d1");
    EXPECT_EQ(model->numberOfRows(), 0u);
    service.answer({});
    EXPECT_EQ(finished, 2);
}

TEST(ComputerDetailModel, AFailureLogsThenTellsTheHandler) {
    Service service;
    auto model = std::make_shared<ComputerDetailViewModel>(service.services());
    model->errorHandler = [&](const Error& e) { service.calls.push_back("handler " + std::to_string(e.code())); };
    model->reloadData("d1");
    auto resolver = service.pending.front();
    resolver.reject(Error("api", 8, "gone"));
    testLoop().drain();
    EXPECT_THAT(service.calls, ElementsAre("detail d1", "log 获取设备详情失败:gone", "handler 8"));
    EXPECT_EQ(model->numberOfRows(), 0u);
}

TEST(ComputerDetailModel, RowHeights) {
    // 17 points a line, ten characters per 100 points; the value column is the table's width less 86.
    std::vector<double> widths;
    const ComputerDetailViewModel::MeasureHeight measure = [&](const std::string& text, double w) {
        widths.push_back(w);
        if (text.empty() || w <= 0)
            return 0.0;
        return 17.0 * std::ceil(double(text.size()) / std::max(1.0, w / 10));
    };
    Service service;
    auto model = std::make_shared<ComputerDetailViewModel>(service.services());
    model->reloadData("d");
    service.answer({{"Model", "short"}, {"Notes", std::string(25, 'x')}, {"Empty", ""}, {"one"}, {}});
    EXPECT_EQ(model->heightOfRow(0, 186, measure), 17 + 16);
    EXPECT_EQ(widths.back(), 100);
    EXPECT_EQ(model->heightOfRow(1, 186, measure), 3 * 17 + 16);
    EXPECT_EQ(model->heightOfRow(2, 186, measure), 36);
    // A row of one text is measured by that text.
    EXPECT_EQ(model->heightOfRow(3, 186, measure), 17 + 16);
    EXPECT_EQ(model->heightOfRow(4, 186, measure), 0);
    EXPECT_EQ(model->heightOfRow(5, 186, measure), 0);
    EXPECT_EQ(ComputerDetailViewModel::rowHeight("x", -1, measure), 36);
}

} // namespace
