/* The floor of a process's start on this machine: a static program that
   does nothing (envelope_bench's BM_StartFloor). */
int main(void) { return 0; }
