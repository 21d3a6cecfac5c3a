# Ozodeck: the two everyday commands.
#   make run   installs what is missing, builds, lays out a demo game folder and
#              starts the program from it (on a machine without a display it
#              runs on a virtual display, saves a screenshot and ends)
#   make test  installs what is missing, builds and runs every test
.PHONY: run test test-sanitize test-no-qt build demo bench install-deps clean

install-deps:
	scripts/install-deps

build: install-deps
	cmake --preset default
	cmake --build --preset default

demo: build
	scripts/make-demo build

run: demo
	scripts/run-demo build

test: install-deps
	scripts/test default

test-sanitize: install-deps
	scripts/test sanitize

test-no-qt: install-deps
	scripts/test no-qt

bench: install-deps
	cmake --preset bench
	cmake --build --preset bench
	scripts/run-bench build-bench

clean:
	rm -rf build build-sanitize build-no-qt build-bench
