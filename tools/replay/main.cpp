// zokii-replay [--seed N] [--trace FILE] [--max-ms MS] SCRIPT
int main() { return 0; }
