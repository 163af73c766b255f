// Keeps the game library non-empty while its folders have no sources.
