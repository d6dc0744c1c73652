// Runs a fuzz target without libFuzzer: every corpus file, every prefix of it, a fixed set of single-byte
// mutations of it, and inputs that break parsers (deep nesting, huge numbers and texts). A crash or a sanitizer
// report fails the run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

std::vector<std::string> hostileInputs() {
    return {
        "",
        std::string(200000, '['),
        [] {
            std::string nested;
            for (int i = 0; i < 50000; ++i)
                nested += "{\"data\":";
            return nested;
        }(),
        "{\"code\":0,\"msg\":\"ok\",\"data\":" + std::string(100000, '[') + "}",
        "{\"code\":1" + std::string(5000, '9') + ",\"msg\":\"x\"}",
        "{\"code\":1e999999,\"msg\":\"x\"}",
        "{\"code\":-0.0,\"msg\":\"\\ud800\"}",
        "{\"code\":0,\"msg\":\"" + std::string(4 << 20, 'a') + "\"}",
        std::string("{\"code\":0,\"msg\":\"\xff\xfe\"}"),
        "{\"code\":0,\"msg\":\"ok\",\"data\":{\"device_app_list\":[" + std::string(20000, '{') + "]}}",
    };
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> corpus;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path path(argv[i]);
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else {
            files.push_back(path);
        }
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }

    std::mt19937 random(20240611);
    size_t runs = 0;
    for (const auto& input : corpus) {
        run(input);
        for (size_t length = 0; length < input.size(); ++length)
            run(input.substr(0, length));
        for (int i = 0; i < 2000 && !input.empty(); ++i) {
            std::string mutated = input;
            mutated[random() % mutated.size()] = static_cast<char>(random() & 0xff);
            run(mutated);
        }
        runs += 2001 + input.size();
    }
    for (const auto& input : hostileInputs()) {
        run(input);
        ++runs;
    }
    std::printf("replayed %zu inputs from %zu corpus files\n", runs, corpus.size());
    return 0;
}
