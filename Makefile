# Shortcuts for the scripts at the top of the tree.
.PHONY: run test build bench
run:
	./run-game $(ARGS)
test:
	./run-tests
build:
	tools/build
bench: build
	build/brindova_bench
