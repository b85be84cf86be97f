# make demo: converts the bundled sample menu and prints where the project went.
# make test: runs every test.
# Both install what is missing, configure and build first.

BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build demo test clean

all: build

deps:
	@./scripts/installer-dependances.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

demo: build
	@echo "Conversion de $(BUILD)/examples/Accueil.qmb :"
	@$(BUILD)/bin/qmb2kel $(BUILD)/examples/Accueil.qmb $(BUILD)/demo/Accueil

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

clean:
	rm -rf $(BUILD)
