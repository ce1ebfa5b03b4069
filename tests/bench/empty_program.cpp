// Returns at once: its wall time under Wine is the cost of starting and ending a process,
// which every whole-process figure of the benchmark script includes.
int main() { return 0; }
