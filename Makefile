# make demo: converts the bundled sample menu and prints where the project went.
# make test: runs every test.
# Both install what is missing, configure and build first.

BUILD ?= build
JOBS ?= $(shell nproc)
# WERROR=ON: warnings are errors, as in CI.
WERROR ?= OFF
# Rebuilds in another clone or build folder reuse what ccache already compiled, when it is installed.
LANCEUR := $(if $(shell command -v ccache),-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

.PHONY: all deps build demo test clean package

all: build

deps:
	@./scripts/installer-dependances.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPASSEREL_WERROR=$(WERROR) $(LANCEUR)
	cmake --build $(BUILD) -j$(JOBS)

# Only what the sample's conversion needs: the converter, its helpers and the sample, no test program.
demo:
	@./scripts/installer-dependances.sh demo
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPASSEREL_WERROR=$(WERROR) $(LANCEUR)
	cmake --build $(BUILD) -j$(JOBS) --target contenu-demo
	@echo "Conversion de $(BUILD)/examples/Accueil.qmb :"
	@$(BUILD)/bin/qmb2kel $(BUILD)/examples/Accueil.qmb $(BUILD)/demo/Accueil

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

clean:
	rm -rf $(BUILD)

# make package: the Debian package of everything installed, into $(BUILD)/passerel_<version>_<arch>.deb;
# builds what the package holds, not the tests.
package: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPASSEREL_WERROR=$(WERROR) $(LANCEUR)
	cmake --build $(BUILD) -j$(JOBS) --target contenu-paquet
	cd $(BUILD) && cpack

# make fuzz: builds the libFuzzer targets with clang into $(FUZZ_BUILD) and runs each for FUZZ_SECONDS,
# keeping what they find under $(FUZZ_BUILD)/trouvailles/.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 180

.PHONY: fuzz test-sanitize

fuzz:
	@./scripts/installer-dependances.sh fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 -DPASSEREL_FUZZ=ON -DPASSEREL_WERROR=$(WERROR)
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz-cibles
	./scripts/lancer-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# make test-sanitize: everything under gcc's AddressSanitizer and UBSan in $(SANITIZE_BUILD), every test,
# the regression corpus of the fuzz targets included. Leaks are reported too; the one suppression,
# fontconfig's configuration kept for the life of the process, is every test's (tests/fuites-connues.supp).
SANITIZE_BUILD ?= build-sanitize

test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPASSEREL_SANITIZE=ON -DPASSEREL_WERROR=$(WERROR) $(LANCEUR)
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j$(JOBS)

# make gui: starts the build tree's Passerel with its components registered for this run only, in a private
# configuration folder; the user's own registry is left as it is.
.PHONY: gui
gui: build
	./scripts/essayer-passerel.sh $(BUILD)

# make bench: times qmb2kel against the floor of the job and against cutting by hand with ImageMagick, on
# menus made by fabrique-menu (kept in $(BUILD)/bench/menus). BENCH_RAPIDE=1 for a short run. Reports only.
.PHONY: bench

bench: build
	@./scripts/installer-dependances.sh bench
	/usr/bin/python3 bench/banc.py $(BUILD)
