// Start-up of zentravox-cli for commands that read no project ("--version", "checksum", "url"),
// beside a bare QtCore program (zv_bare_core) that only makes its QCoreApplication: each started
// as a process and waited for, output to /dev/null. Wall time per start, and the CPU time of the
// started program ("child_cpu_ms"), which a loaded machine disturbs less. Goal: under 15 ms.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <string>
#include <vector>

extern char **environ;

namespace {

std::filesystem::path g_binDir;

void RunProgram(
    benchmark::State &state, const std::string &program, const std::vector<std::string> &arguments)
{
    const std::string path = (g_binDir / program).string();
    if (!std::filesystem::exists(path)) {
        state.SkipWithError((program + " is not built").c_str());
        return;
    }
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(path.c_str()));
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    double childCpu = 0; // milliseconds of CPU time of the started programs
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        rusage usage {};
        wait4(child, &status, 0, &usage);
        childCpu += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
            + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    state.counters["child_cpu_ms"]
        = benchmark::Counter(childCpu, benchmark::Counter::kAvgIterations);
}

void BM_BareQtCoreProgram(benchmark::State &state)
{
    RunProgram(state, "zv_bare_core", {});
}
BENCHMARK(BM_BareQtCoreProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CliVersion(benchmark::State &state)
{
    RunProgram(state, "zentravox-cli", { "--version" });
}
BENCHMARK(BM_CliVersion)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CliChecksum(benchmark::State &state)
{
    RunProgram(state, "zentravox-cli", { "checksum", "http://www.example.com/" });
}
BENCHMARK(BM_CliChecksum)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CliSearchUrl(benchmark::State &state)
{
    RunProgram(state, "zentravox-cli", { "url", "google", "hotel", "--count", "50" });
}
BENCHMARK(BM_CliSearchUrl)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    g_binDir = std::filesystem::absolute(argv[0]).parent_path();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
