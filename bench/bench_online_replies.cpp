// Reading a login answer as the Online tab does, from the bytes that came
// over the network: a message of the day that is a long run of short lines,
// as a broken or hostile server may send, up to the client's size cap. It
// must cost time linear in the reply's size, well inside one frame.
//   ./bench_online_replies
#include <benchmark/benchmark.h>

#include <string>

#include "scores/http_client.h"
#include "scores/online.h"

namespace {

std::string ShortLineLoginReply(size_t size) {
    std::string bytes = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nWelcome!|";
    while (bytes.size() + 3 <= size) bytes += "a\r\n";
    return bytes;
}

void LoginReplyOfShortLines(benchmark::State& state) {
    const std::string bytes = ShortLineLoginReply(size_t(state.range(0)));
    for (auto _ : state) {
        const std::string body = ReplyBody(JoinReplyLines(bytes));
        benchmark::DoNotOptimize(ReadMessageOfTheDay(body));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(LoginReplyOfShortLines)->Arg(16 << 10)->Arg(80 << 10)->Arg(Thttp::kMaxReplyBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
