/* Runs commands by turns, each with standard input from /dev/null and standard output (and
 * errors) to a file, and prints each one's median wall time and its ratio to the first command's,
 * then its median processor time (user and system) and that ratio. Taking turns puts every
 * command under the same load on a busy machine. Each turn takes the commands in an order of its
 * own (the same orders at every call): where the scheduler places a child and its waiting parent
 * depends on what ran just before, and a fixed order gives one command the quick wake-ups of
 * its parent at every turn and another none, tens of microseconds apart. The processor time
 * leaves such waits out.
 *
 *   spawn_compare RUNS OUTPUT [-r SEED DIR] NAME PROGRAM ARGS... [--- NAME PROGRAM ARGS...]...
 *
 * With -r, DIR is made a copy of SEED before every run (untimed), for a command that changes its
 * data.
 *
 * Built by the benchmark scripts with the system's C compiler; not part of the build. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

struct command {
  const char* name;
  char** argv;
  double* times;
  double* cpu_times;
};

static double now_us(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

static int by_value(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

static const char* seed = NULL;
static const char* seed_dir = NULL;

static void spawn_and_wait(char** argv) {
  pid_t pid;
  int status = 0;
  if (posix_spawn(&pid, argv[0], NULL, NULL, argv, environ) == 0) waitpid(pid, &status, 0);
}

/* DIR becomes a copy of SEED: also the files a run made (an archive, say) go, or every run after
 * the first would find them. */
static void reset(void) {
  if (!seed) return;
  char* remove[] = {"/bin/rm", "-rf", "--", (char*)seed_dir, NULL};
  spawn_and_wait(remove);
  char* copy[] = {"/bin/cp", "-a", "--", (char*)seed, (char*)seed_dir, NULL};
  spawn_and_wait(copy);
}

/* The wall time of one run; *cpu gets its processor time. */
static double run(const struct command* c, const char* output, double* cpu) {
  reset();
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  const double start = now_us();
  pid_t pid;
  if (posix_spawn(&pid, c->argv[0], &fa, NULL, c->argv, environ) != 0) {
    fprintf(stderr, "cannot run %s\n", c->argv[0]);
    exit(1);
  }
  int status = 0;
  struct rusage usage;
  wait4(pid, &status, 0, &usage);
  const double t = now_us() - start;
  *cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 + usage.ru_utime.tv_usec +
         usage.ru_stime.tv_usec;
  posix_spawn_file_actions_destroy(&fa);
  return t;
}

int main(int argc, char** argv) {
  if (argc < 5) {
    fprintf(stderr, "usage: spawn_compare RUNS OUTPUT NAME PROGRAM ARGS... [--- NAME ...]...\n");
    return 2;
  }
  const int runs = atoi(argv[1]);
  const char* output = argv[2];
  struct command commands[16];
  int n = 0;
  int i = 3;
  if (argc > 6 && strcmp(argv[3], "-r") == 0) {
    seed = argv[4];
    seed_dir = argv[5];
    i = 6;
  }
  for (; i < argc && n < 16; ++n) {
    commands[n].name = argv[i++];
    commands[n].argv = &argv[i];
    while (i < argc && strcmp(argv[i], "---") != 0) ++i;
    if (i < argc) argv[i++] = NULL;
    commands[n].times = calloc((size_t)runs, sizeof(double));
    commands[n].cpu_times = calloc((size_t)runs, sizeof(double));
  }
  double unused;
  for (int w = 0; w < 3; ++w)
    for (int c = 0; c < n; ++c) run(&commands[c], output, &unused);
  int order[16];
  for (int c = 0; c < n; ++c) order[c] = c;
  unsigned state = 12345;
  for (int r = 0; r < runs; ++r) {
    for (int c = n - 1; c > 0; --c) {
      state = state * 1103515245u + 12345u;
      const int k = (int)((state >> 16) % (unsigned)(c + 1));
      const int t = order[c];
      order[c] = order[k];
      order[k] = t;
    }
    for (int i = 0; i < n; ++i) {
      const int c = order[i];
      commands[c].times[r] = run(&commands[c], output, &commands[c].cpu_times[r]);
    }
  }
  double first = 0, first_cpu = 0;
  for (int c = 0; c < n; ++c) {
    qsort(commands[c].times, (size_t)runs, sizeof(double), by_value);
    qsort(commands[c].cpu_times, (size_t)runs, sizeof(double), by_value);
    const double median = commands[c].times[runs / 2];
    const double cpu = commands[c].cpu_times[runs / 2];
    if (c == 0) {
      first = median;
      first_cpu = cpu;
    }
    printf("  %-24s median %6.0f us %5.2fx   processor %6.0f us %5.2fx\n", commands[c].name, median,
           median / first, cpu, cpu / first_cpu);
  }
  return 0;
}
