// Draws the level bot's figures per level as a PNG chart.
int main() {
    return 0;
}
