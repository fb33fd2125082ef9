// zokii: the game in an SDL2 window.
int main() { return 0; }
