// Shared state of Vyrwork: filled in by the state module.
